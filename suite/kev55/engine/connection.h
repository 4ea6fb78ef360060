#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/engine/fault.h"
#include "suite/kev55/engine/statement.h"

namespace kev55 {

// One connection to a security store, whatever engine keeps it: the embedded SQLite file
// (file/sqlite_connection.h) or a PostgreSQL server (server/server_connection.h). The store's
// lookups and writes are the same SQL on both, with numbered parameters (?1, ?2, ...); what differs
// between the engines is behind this interface. One thread at a time, but for OpenReader.
class Connection {
 public:
  virtual ~Connection() = default;

  // The statement, or the engine's refusal of the SQL with its reason. Each statement then reports
  // its own failures (PreparedStatement::Failure).
  virtual Prepared Prepare(std::string_view sql) = 0;

  // True when the store can be read but not written through this connection.
  virtual bool IsReadOnly() const = 0;
  // The rows that the last statement run changed.
  virtual long long ChangedRows() const = 0;

  // The SQL that begins a transaction that will write, one that only reads and sees one state of
  // the store from its first read to its end; both end with COMMIT or ROLLBACK.
  virtual std::string_view BeginWrite() const = 0;
  virtual std::string_view BeginRead() const = 0;

  // True when the session may read none of the store's tables and reaches it only through the
  // store's own functions: a workstation of a site's store on a server (docs/site-store.md).
  virtual bool CallsStoreFunctions() const { return false; }

  // True when each statement run is a round trip to another process, which costs far more than
  // the statement's own work: a group of lookups then reads what it may need in a few statements.
  virtual bool RoundTripsAreDear() const { return false; }

  // A connection of its own to the same store that only reads, or why none can be made. It reads
  // nothing of the connection's own state, so that several threads may make readers at once.
  virtual EngineResult<std::unique_ptr<Connection>> OpenReader() const = 0;

  // The statement that removes the trail's entries written before ?1 and says how many, as a row
  // or as the rows it changed: a server's trail is pruned by the store's own function, which
  // alone may remove entries (server/site_functions.h).
  virtual std::string_view PruneTrail() const { return "DELETE FROM audit WHERE at < ?1"; }

  // True when a login whose count or trail entry cannot be written still stands, as on a file, the
  // workstation's own; a server's store decides no login it cannot record, whichever session asks.
  virtual bool KeepsLoginsItCannotRecord() const { return true; }

  // True while the connection to a server is lost and not yet made again: its requests then fail
  // as if nothing were granted. A file is never lost.
  virtual bool LostItsServer() const { return false; }

  // How long a request may wait for a server's answer before it fails and the connection is made
  // again at the next one; an embedded file waits for its lock as it always does.
  virtual void SetRequestTimeout(std::chrono::milliseconds) {}

  // Told after each of the store's own write transactions is saved through this connection.
  virtual void Saved() {}

  // The engine's own check of everything the store holds, for an administrator: `findings` gets
  // what it found wrong. Failed when the check could not run.
  virtual Status CheckWhole(std::vector<std::string>& findings) = 0;
};

}  // namespace kev55
