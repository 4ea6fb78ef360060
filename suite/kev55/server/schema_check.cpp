#include "suite/kev55/server/schema_check.h"

#include "suite/kev55/server/schema.h"
#include "suite/kev55/store/schema.h"

namespace kev55 {
namespace {

// A statement without parameters, prepared and run once: its rows go to `row`. False when it could
// not run.
template <typename Row>
bool ReadAll(ServerConnection& connection, std::string_view sql, Row row) {
  Statement statement = connection.Prepare(sql);
  if (!statement) return false;
  StatementUse use(statement.get());
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) row(use);
  return result == StepResult::Done;
}

bool SameColumns(ServerConnection& connection, bool& same) {
  const auto expected = server_schema::Columns();
  std::size_t next = 0;
  same = true;
  const bool read = ReadAll(
      connection,
      "SELECT table_name, column_name, data_type, is_nullable FROM information_schema.columns"
      " WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position",
      [&](const StatementUse& use) {
        if (next >= expected.size()) {
          same = false;
          return;
        }
        const server_schema::Column& column = expected[next++];
        same = same && use.Text(0) == column.table && use.Text(1) == column.name &&
               use.Text(2) == column.type && (use.Text(3) == "YES") == column.nullable;
      });
  same = same && next == expected.size();
  return read;
}

// Triggers and rules run code of their own whenever a table is read or written.
bool HasCodeOfItsOwn(ServerConnection& connection, bool& has_code) {
  has_code = false;
  return ReadAll(connection,
                 "SELECT 1 FROM pg_trigger AS t JOIN pg_class AS c ON c.oid = t.tgrelid"
                 " WHERE c.relnamespace = current_schema()::regnamespace AND NOT t.tgisinternal"
                 " UNION ALL SELECT 1 FROM pg_rules WHERE schemaname = current_schema()",
                 [&](const StatementUse&) { has_code = true; });
}

// A read that failed: another session's lock held past the wait, or the server's own failure.
OpenFault FailureOf(const ServerConnection& connection, std::string& why) {
  if (connection.LastFault() == Fault::Locked) {
    why = "it is locked by another program (" + connection.LastError() + ")";
    return OpenFault::Locked;
  }
  why = connection.LastError();
  return OpenFault::Failed;
}

}  // namespace

OpenFault CheckServerStore(ServerConnection& connection, std::string& why) {
  bool has_tables = false;
  if (!ReadAll(connection,
               "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()",
               [&](const StatementUse&) { has_tables = true; })) {
    return FailureOf(connection, why);
  }
  if (!has_tables) {
    why = "its schema holds no security store";
    return OpenFault::Missing;
  }
  bool marked = false;
  long long application_id = 0;
  long long version = 0;
  int rows = 0;
  if (!ReadAll(connection, "SELECT application_id, version FROM store_format",
               [&](const StatementUse& use) {
                 ++rows;
                 application_id = use.Number(0);
                 version = use.Number(1);
               })) {
    // A schema without the mark's table is another program's.
    if (connection.LastFault() == Fault::Locked) return FailureOf(connection, why);
  } else {
    marked = rows == 1 && application_id == schema::kApplicationId;
  }
  if (!marked) {
    why = "it is not a security store";
    return OpenFault::NotAStore;
  }
  if (version != schema::kVersion) {
    why = "it is a security store of format " + std::to_string(version) +
          ", this program reads format " + std::to_string(schema::kVersion);
    return OpenFault::OtherFormat;
  }
  bool same = false;
  bool has_code = false;
  if (!SameColumns(connection, same) || !HasCodeOfItsOwn(connection, has_code)) {
    return FailureOf(connection, why);
  }
  if (!same || has_code) {
    why = "its tables are not those of a security store";
    return OpenFault::AlteredTables;
  }
  return OpenFault::None;
}

Status ReadEveryTable(ServerConnection& connection, std::vector<std::string>& findings) {
  for (std::string_view table : server_schema::Tables()) {
    const std::string sql = "SELECT count(*) FROM " + std::string(table);
    if (!ReadAll(connection, sql, [](const StatementUse&) {})) {
      if (Pq().PQstatus(connection.Handle()) != CONNECTION_OK) {
        return Status::Failed("could not check the store: " + connection.LastError(),
                              Fault::Failed);
      }
      findings.push_back(std::string(table) + ": " + connection.LastError());
    }
  }
  return Status::Done();
}

}  // namespace kev55
