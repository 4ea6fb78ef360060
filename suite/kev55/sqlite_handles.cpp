/*
 * Wraps SQLite's prepared statements: Prepare gives an owned statement, and a StatementUse binds
 * its values, steps it and reads the row. A bind does not report its own failure; the first one is
 * kept in bind_result_ and comes out at Step.
 */
#include "suite/kev55/sqlite_handles.h"

namespace kev55 {

Statement Prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return Statement(statement);
}

StatementUse::~StatementUse() {
  // A reset alone keeps the bound values, so they are cleared separately.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

// An empty view may have no data pointer, which SQLite would bind as NULL rather than as "".
StatementUse& StatementUse::Bind(std::string_view text) {
  if (bind_result_ == SQLITE_OK) {
    const char* bytes = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away right after
    // the bind.
    bind_result_ = sqlite3_bind_text(statement_, next_parameter_, bytes,
                                     static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  ++next_parameter_;
  return *this;
}

StatementUse& StatementUse::Bind(long long number) {
  if (bind_result_ == SQLITE_OK) {
    bind_result_ = sqlite3_bind_int64(statement_, next_parameter_, number);
  }
  ++next_parameter_;
  return *this;
}

int StatementUse::Step() {
  if (bind_result_ != SQLITE_OK) return bind_result_;
  // Numbering starts at 1, so three binds leave 4 and the statement must have 3 parameters. SQLite
  // would run an unbound one as NULL.
  if (next_parameter_ - 1 != sqlite3_bind_parameter_count(statement_)) return SQLITE_MISUSE;
  return sqlite3_step(statement_);
}

bool StatementUse::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool StatementUse::IsInteger(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

std::string StatementUse::Text(int column) const {
  // Asked before the length: this call may convert the value to UTF-8, and the byte count is then
  // that of the converted text.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (bytes == nullptr) return {};
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

long long StatementUse::Number(int column) const {
  // SQLite converts what is not an integer, so a text such as abc reads as 0; IsInteger tells them
  // apart beforehand.
  return sqlite3_column_int64(statement_, column);
}

std::string LastError(sqlite3* db) {
  const char* message = sqlite3_errmsg(db);
  return message != nullptr ? message : "unknown error";
}

}  // namespace kev55
