#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace kev55 {

struct DatabaseCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepares one statement; null when SQLite refuses it (the reason is then the connection's
// message).
Statement Prepare(sqlite3* db, std::string_view sql);

// One use of a prepared statement. Values are bound in parameter order and always as bound
// parameters; the statement is reset when the use ends, so that it holds no lock between uses and
// the next use starts clean. It allocates nothing on the stack beyond a few words: lookups run on
// small-stack threads.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse();
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  StatementUse& Bind(std::string_view text);
  StatementUse& Bind(long long number);

  // SQLITE_ROW, SQLITE_DONE or an error code; a failed bind is reported here as SQLITE_MISUSE or
  // the bind's own code, without stepping.
  int Step();

  bool IsNull(int column) const;
  bool IsInteger(int column) const;
  std::string Text(int column) const;
  long long Number(int column) const;

 private:
  sqlite3_stmt* statement_;
  int next_parameter_ = 1;
  int bind_result_ = SQLITE_OK;
};

// The connection's last message, for error texts.
std::string LastError(sqlite3* db);

}  // namespace kev55
