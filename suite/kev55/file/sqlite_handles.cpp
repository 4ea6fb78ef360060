/*
 * Wraps SQLite's prepared statements for the engine and sorts SQLite's result codes into the
 * engine's faults. PrepareOn hands out a statement that owns its SQLite handle, or else the
 * refusal. Once it is prepared, a failed step is kept in the statement for the caller to ask for,
 * with the message taken from the connection at once. Values read from a row are copied out, so
 * they outlive the next step.
 */
#include "suite/kev55/file/sqlite_handles.h"

namespace kev55 {
namespace {

EngineFault KindOf(int code) {
  // Both codes share the low byte of every constraint failure, so they must be told apart before
  // the mask below; another constraint falls through to Failed. This needs the extended code: the
  // plain one would not show a duplicate.
  if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE) {
    return EngineFault::Duplicate;
  }
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return EngineFault::Locked;
    case SQLITE_READONLY:
      return EngineFault::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return EngineFault::Denied;
    case SQLITE_FULL:
      return EngineFault::Full;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return EngineFault::Damaged;
    // The program's own SQL, refused: the store lacks a table or a column that it names.
    case SQLITE_ERROR:
      return EngineFault::Mismatch;
    default:
      return EngineFault::Failed;
  }
}

class SqliteStatement final : public PreparedStatement {
 public:
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  ~SqliteStatement() override { sqlite3_finalize(statement_); }
  // Two copies would finalize the same handle twice.
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  int ParameterCount() const override { return sqlite3_bind_parameter_count(statement_); }

  // An empty view may have no data pointer, which SQLite would bind as NULL rather than as "".
  bool Bind(int parameter, std::string_view text) override {
    const char* bytes = text.data() != nullptr ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's view need not
    // last until the step.
    return Bound(sqlite3_bind_text(statement_, parameter, bytes, static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT));
  }

  bool Bind(int parameter, long long number) override {
    return Bound(sqlite3_bind_int64(statement_, parameter, number));
  }

  // An empty view binds as a BLOB of no bytes, never as NULL.
  bool BindBytes(int parameter, std::string_view bytes) override {
    return sqlite3_bind_blob64(statement_, parameter, bytes.empty() ? "" : bytes.data(),
                               bytes.size(), SQLITE_TRANSIENT) == SQLITE_OK;
  }

  StepResult Step() override {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return StepResult::Row;
    if (code == SQLITE_DONE) return StepResult::Done;
    KeepFailure(SqliteRefusal(sqlite3_db_handle(statement_), code));
    return StepResult::Failed;
  }

  // Text and Bytes give an empty string for NULL as well as for an empty value, so this is how to
  // tell them apart. Ask before reading the column as another type, since a conversion leaves the
  // reported type undefined.
  bool IsNull(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }

  bool IsInteger(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
  }

  std::string Text(int column) const override {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (bytes == nullptr) return {};
    // The length is asked for after the text, so that it counts the bytes of the converted form;
    // using it keeps null bytes inside the value.
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

  // SQLite converts what is not an integer, and NULL reads as 0.
  long long Number(int column) const override { return sqlite3_column_int64(statement_, column); }

  std::string Bytes(int column) const override {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    if (bytes == nullptr) return {};
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

  void Reset() override {
    // A reset alone keeps the bound values; clearing them makes each parameter NULL until it is
    // bound again. The result of the reset only repeats a failure of the last step, which Step has
    // already kept.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

 private:
  // A bind's refusal is a value that SQLite does not take (too long, or no such parameter); its
  // own code says which, whatever the connection's message holds from before.
  bool Bound(int code) {
    if (code == SQLITE_OK) return true;
    KeepFailure(EngineStatus::Failed(sqlite3_errstr(code), EngineFault::Value));
    return false;
  }

  sqlite3_stmt* statement_;
};

}  // namespace

// Compiles only the first statement in the text, as no pointer to the rest is asked for.
Prepared PrepareOn(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (result != SQLITE_OK) {
    sqlite3_finalize(statement);
    return SqliteRefusal(db, result);
  }
  return Statement(std::make_unique<SqliteStatement>(statement));
}

// Call it straight after the failing call, since the message is the connection's latest one.
// Without a connection, the general text for the code stands in.
EngineStatus SqliteRefusal(sqlite3* db, int code) {
  return EngineStatus::Failed(db != nullptr ? SqliteMessage(db) : sqlite3_errstr(code),
                              KindOf(code));
}

std::string SqliteMessage(sqlite3* db) {
  const char* message = sqlite3_errmsg(db);
  return message != nullptr ? message : "unknown error";
}

}  // namespace kev55
