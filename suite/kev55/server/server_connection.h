#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/runtime/result/result.h"
#include "suite/kev55/engine/connection.h"
#include "suite/kev55/server/libpq.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

struct ServerCloser {
  void operator()(PGconn* connection) const { Pq().PQfinish(connection); }
};
using ServerHandle = std::unique_ptr<PGconn, ServerCloser>;

struct ResultClearer {
  void operator()(PGresult* result) const { Pq().PQclear(result); }
};
using ServerResult = std::unique_ptr<PGresult, ResultClearer>;

// Connects to the server that a libpq connection string names, or says why there is no
// connection and its kind. The string may not hold a password: libpq takes it from ~/.pgpass or
// PGPASSFILE, or the server knows the user by its own means (peer, certificate). The connection
// speaks the program's Windows-1252 bytes and, unless the string says otherwise, waits at most a
// few seconds to be made and notices within seconds a server that has gone away (keepalives, TCP's
// user timeout). It sets nothing in the session: what a session keeps is the start parameters'.
rt::Result<ServerHandle, OpenFault> ReachServer(const std::string& connection_string);

// The connection string as messages and the trace may show it: as it was written, unless it holds
// a password, which is then shown as *** among the string's other settings; a string that cannot
// be read as a note that says so, never as it stands.
std::string ConnectionStringShown(const std::string& connection_string);

// A connection to a store kept on a PostgreSQL server, in the current schema of the connection
// string's session, already found to be a sound store of this program. The session keeps nothing
// of the program's between transactions (no prepared statement, no setting), so that a pooler in
// transaction mode serves it. A connection that is lost, or a server that does not answer a
// request within the request timeout, is let go, and the next request makes it again.
class ServerConnection final : public Connection {
 public:
  ServerConnection(ServerHandle handle, std::string connection_string, bool read_only);

  Prepared Prepare(std::string_view sql) override;
  bool IsReadOnly() const override { return read_only_; }
  bool CallsStoreFunctions() const override { return calls_functions_; }
  long long ChangedRows() const override { return changed_rows_; }
  std::string_view BeginWrite() const override;
  // The state it sees is fixed by its first read.
  std::string_view BeginRead() const override {
    return "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY";
  }
  bool RoundTripsAreDear() const override { return true; }
  bool KeepsLoginsItCannotRecord() const override { return false; }
  bool LostItsServer() const override { return !handle_; }
  std::string_view PruneTrail() const override { return "SELECT prune_audit(?1)"; }
  EngineResult<std::unique_ptr<Connection>> OpenReader() const override;
  // Reads every row of every table of the program's, which makes the server read every page of
  // them (and test their checksums, when the cluster has them), and checks the tables again.
  Status CheckWhole(std::vector<std::string>& findings) override;

  // Asks the server whether this connection may write the store: not on a standby, not in a
  // read-only session, not without the right to change users. Why not, when it cannot tell.
  EngineStatus LearnWhetherReadOnly();
  // Asks the server whether this session may read the store's tables or only call its functions
  // (a member of the workstations' role): Done once it knows.
  EngineStatus LearnItsTier();

  // Runs SQL without parameters, for the opening's own settings and scripts; its rows are not read.
  EngineStatus Run(const char* sql);

  // How long a request may wait for the server's answer before the connection is let go; none (the
  // default) waits as long as the server takes.
  void SetRequestTimeout(std::chrono::milliseconds timeout) override;
  // Sends the request (its values as text, none for a script of several statements) and waits for
  // its answer: the first failure or the last result; null when the connection could not be made
  // or was let go, which FailureOf then tells.
  ServerResult Execute(const std::string& sql, int count, const char* const* values);

  // For the statements of this connection: the rows a run changed, and the failure that a run
  // ended in (null for one that got no result at all), as the server and the connection tell it.
  void Ran(const PGresult* result);
  EngineStatus FailureOf(const PGresult* result) const;

 private:
  bool Reconnected();
  ServerResult LetGo(std::string why,
                     std::chrono::milliseconds pause = std::chrono::milliseconds(0));
  std::string TimeoutReason() const;

  ServerHandle handle_;
  std::string connection_string_;
  bool read_only_;
  bool calls_functions_ = false;
  long long changed_rows_ = 0;
  std::chrono::milliseconds request_timeout_{0};
  // Why the connection was let go, and when it may next be made again.
  std::string lost_;
  std::chrono::steady_clock::time_point next_attempt_;
  std::chrono::milliseconds backoff_{0};
  // Whether the session was inside a transaction after its last answer.
  bool in_transaction_ = false;
};

// The SQL text with SQLite's numbered parameters (?1, ?2, ...) written as the server's ($1, $2,
// ...), outside quoted texts; `parameters` gets the highest number named.
std::string ServerParameters(std::string_view sql, int& parameters);

}  // namespace kev55
