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

// Prepares one statement on a SQLite connection, or gives SQLite's refusal of it. The statement
// keeps the reason of each of its binds and steps that fails.
Prepared PrepareOn(sqlite3* db, std::string_view sql);

// SQLite's refusal that `code` names, from a call on `db` (null when the connection itself could
// not be made) that answered it just now: the connection's message, and the code's kind.
EngineStatus SqliteRefusal(sqlite3* db, int code);

// The message of the connection's call that failed just now, for error texts.
std::string SqliteMessage(sqlite3* db);

}  // namespace kev55
