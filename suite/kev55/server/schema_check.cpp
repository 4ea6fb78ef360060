#include "suite/kev55/server/schema_check.h"

#include "suite/kev55/server/schema.h"
#include "suite/kev55/store/opening_refusal.h"
#include "suite/kev55/store/schema.h"

namespace kev55 {
namespace {

// A statement without parameters, prepared and run once: its rows go to `row`. The server's refusal
// when it could not run.
template <typename Row>
EngineStatus ReadAll(ServerConnection& connection, std::string_view sql, Row row) {
  Prepared statement = connection.Prepare(sql);
  if (!statement.Ok()) return statement.Outcome();
  StatementUse use(statement.Value().get());
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) row(use);
  return result == StepResult::Done ? EngineStatus::Done() : use.Failure();
}

EngineStatus SameColumns(ServerConnection& connection, bool& same) {
  const auto expected = server_schema::Columns();
  std::size_t next = 0;
  same = true;
  EngineStatus read = ReadAll(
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
EngineStatus HasCodeOfItsOwn(ServerConnection& connection, bool& has_code) {
  has_code = false;
  return ReadAll(connection,
                 "SELECT 1 FROM pg_trigger AS t JOIN pg_class AS c ON c.oid = t.tgrelid"
                 " WHERE c.relnamespace = current_schema()::regnamespace AND NOT t.tgisinternal"
                 " UNION ALL SELECT 1 FROM pg_rules WHERE schemaname = current_schema()",
                 [&](const StatementUse&) { has_code = true; });
}

}  // namespace

OpenStatus CheckServerStore(ServerConnection& connection) {
  bool has_tables = false;
  if (const EngineStatus read =
          ReadAll(connection,
                  "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()",
                  [&](const StatementUse&) { has_tables = true; });
      !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (!has_tables) {
    return OpenStatus::Failed("its schema holds no security store", OpenFault::Missing);
  }
  long long application_id = 0;
  long long version = 0;
  int rows = 0;
  const EngineStatus mark = ReadAll(connection, "SELECT application_id, version FROM store_format",
                                    [&](const StatementUse& use) {
                                      ++rows;
                                      application_id = use.Number(0);
                                      version = use.Number(1);
                                    });
  // A schema without the mark's table is another program's; a mark that cannot be read for any
  // other reason (a lock, a right missing, a connection lost) says nothing about whose it is.
  if (!mark.Ok() && mark.GetKind() != EngineFault::Mismatch) return OpeningRefusal(mark);
  if (!mark.Ok() || rows != 1 || application_id != schema::kApplicationId) {
    return OpenStatus::Failed("it is not a security store", OpenFault::NotAStore);
  }
  if (version != schema::kVersion) {
    return OpenStatus::Failed("it is a security store of format " + std::to_string(version) +
                                  ", this program reads format " + std::to_string(schema::kVersion),
                              OpenFault::OtherFormat);
  }
  bool same = false;
  bool has_code = false;
  if (const EngineStatus read = SameColumns(connection, same); !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (const EngineStatus read = HasCodeOfItsOwn(connection, has_code); !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (!same || has_code) {
    return OpenStatus::Failed("its tables are not those of a security store",
                              OpenFault::AlteredTables);
  }
  return OpenStatus::Done();
}

Status ReadEveryTable(ServerConnection& connection, std::vector<std::string>& findings) {
  for (std::string_view table : server_schema::Tables()) {
    const std::string sql = "SELECT count(*) FROM " + std::string(table);
    if (const EngineStatus read = ReadAll(connection, sql, [](const StatementUse&) {});
        !read.Ok()) {
      if (read.GetKind() == EngineFault::Lost) {
        return Status::Failed("could not check the store: " + read.Error(), Fault::Failed);
      }
      findings.push_back(std::string(table) + ": " + read.Error());
    }
  }
  return Status::Done();
}

}  // namespace kev55
