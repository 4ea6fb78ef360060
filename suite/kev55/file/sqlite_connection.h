#pragma once

#include <filesystem>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/file/sqlite_handles.h"

namespace kev55 {

// A connection to a store kept in a SQLite file, already opened, hardened (sqlite_hardening.h)
// and found to be a sound store of this program.
//
// The store's own writes keep it as sound as it was found: a connection made by an opening that
// found the store sound (`keeps_check`) and that saved a change records the file, once it is
// closed and its changes moved out of the -wal file, as checked (file/checked_stores.h), so that
// the program's own trail does not make the next opening read the whole file.
class SqliteConnection final : public Connection {
 public:
  SqliteConnection(Database db, std::filesystem::path file, bool keeps_check = false);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  Statement Prepare(std::string_view sql) override;
  std::string LastError() const override;
  Fault LastFault() const override;
  bool LastWasDuplicate() const override;
  bool IsReadOnly() const override;
  long long ChangedRows() const override;
  std::string_view BeginWrite() const override { return "BEGIN IMMEDIATE"; }
  // Deferred: the state it sees is fixed by its first read.
  std::string_view BeginRead() const override { return "BEGIN"; }
  std::unique_ptr<Connection> OpenReader() const override;
  // SQLite's full integrity check of every page and index. Saved changes are first moved from the
  // -wal file into the store, when nothing holds them, and a store found sound is recorded as
  // checked (file/checked_stores.h), so that the stamp recorded is the one the next opening meets.
  Status CheckWhole(std::vector<std::string>& findings) override;
  void Saved() override { saved_ = keeps_check_; }

 private:
  Database db_;
  std::filesystem::path file_;
  bool keeps_check_;
  bool saved_ = false;
};

}  // namespace kev55
