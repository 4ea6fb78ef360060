#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "suite/kev55/engine/statement.h"

namespace kev55 {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// Prepares one statement on a SQLite connection; null when SQLite refuses it (the reason is then
// the connection's message). A step that fails leaves its code in the connection
// (sqlite3_extended_errcode).
Statement PrepareOn(sqlite3* db, std::string_view sql);

// The connection's last message, for error texts.
std::string LastError(sqlite3* db);

}  // namespace kev55
