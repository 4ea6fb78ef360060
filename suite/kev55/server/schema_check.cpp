#include "suite/kev55/server/schema_check.h"

#include <algorithm>

#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/site_tables.h"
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

// Read from the catalogue itself, which shows every column whatever the session may read of it:
// an administrator's role may not read the tables that only the store's functions use.
EngineStatus SameColumns(ServerConnection& connection,
                         std::span<const server_schema::Column> expected, bool& same) {
  std::size_t next = 0;
  same = true;
  EngineStatus read =
      ReadAll(connection,
              "SELECT c.relname, a.attname, format_type(a.atttypid, NULL),"
              " CASE WHEN a.attnotnull THEN 'NO' ELSE 'YES' END"
              " FROM pg_attribute AS a JOIN pg_class AS c ON c.oid = a.attrelid"
              " WHERE c.relnamespace = current_schema()::regnamespace"
              " AND c.relkind IN ('r', 'p', 'v', 'm', 'f') AND a.attnum > 0 AND NOT a.attisdropped"
              " ORDER BY c.relname, a.attnum",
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

// Triggers and rules run code of their own whenever a table is read or written: the tables have
// foreign code when they have any but the program's. From format 4 on, the trail's own trigger is
// the program's (server/site_functions.h) and must be there as the program made it: on the trail,
// calling the store's keep_audit, and enabled always; a trail without it is foreign too.
EngineStatus HasForeignCode(ServerConnection& connection, std::int32_t format, bool& foreign_code) {
  foreign_code = false;
  constexpr char kTrailsOwn[] =
      "t.tgname = 'audit_kept' AND c.relname = 'audit' AND t.tgenabled = 'A'"
      " AND t.tgfoid = (SELECT p.oid FROM pg_proc AS p WHERE p.proname = 'keep_audit'"
      " AND p.pronamespace = current_schema()::regnamespace AND p.pronargs = 0)";
  const bool kept = format >= site_tables::kSinceFormat;
  const std::string others =
      "SELECT 1 FROM pg_trigger AS t JOIN pg_class AS c ON c.oid = t.tgrelid"
      " WHERE c.relnamespace = current_schema()::regnamespace AND NOT t.tgisinternal" +
      (kept ? std::string(" AND NOT (") + kTrailsOwn + ")" : std::string()) +
      " UNION ALL SELECT 1 FROM pg_rules WHERE schemaname = current_schema()";
  if (EngineStatus read =
          ReadAll(connection, others, [&](const StatementUse&) { foreign_code = true; });
      !read.Ok()) {
    return read;
  }
  if (!kept || foreign_code) return EngineStatus::Done();
  bool trail_kept = false;
  if (EngineStatus read = ReadAll(
          connection,
          std::string("SELECT 1 FROM pg_trigger AS t JOIN pg_class AS c ON c.oid = t.tgrelid"
                      " WHERE c.relnamespace = current_schema()::regnamespace AND ") +
              kTrailsOwn,
          [&](const StatementUse&) { trail_kept = true; });
      !read.Ok()) {
    return read;
  }
  foreign_code = !trail_kept;
  return EngineStatus::Done();
}

}  // namespace

OpenStatus CheckServerStore(ServerConnection& connection, std::int32_t* upgradable) {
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
  const bool earlier =
      upgradable != nullptr && version >= server_schema::kFirstFormat && version < schema::kVersion;
  if (version != schema::kVersion && !earlier) {
    return OpenStatus::Failed("it is a security store of format " + std::to_string(version) +
                                  ", this program reads format " + std::to_string(schema::kVersion),
                              OpenFault::OtherFormat);
  }
  const auto format = static_cast<std::int32_t>(version);
  bool same = false;
  bool foreign_code = false;
  if (const EngineStatus read = SameColumns(
          connection, earlier ? server_schema::ColumnsOfFormat(format) : server_schema::Columns(),
          same);
      !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (const EngineStatus read = HasForeignCode(connection, format, foreign_code); !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (!same || foreign_code) {
    return OpenStatus::Failed("its tables are not those of a security store",
                              OpenFault::AlteredTables);
  }
  if (upgradable != nullptr) *upgradable = format;
  return OpenStatus::Done();
}

OpenStatus CheckSiteMark(ServerConnection& connection) {
  long long application_id = 0;
  long long version = 0;
  int rows = 0;
  if (const EngineStatus read =
          ReadAll(connection, "SELECT application_id, version FROM store_mark()",
                  [&](const StatementUse& use) {
                    ++rows;
                    application_id = use.Number(0);
                    version = use.Number(1);
                  });
      !read.Ok()) {
    return OpeningRefusal(read);
  }
  if (rows != 1 || application_id != schema::kApplicationId) {
    return OpenStatus::Failed("it is not a security store", OpenFault::NotAStore);
  }
  if (version != schema::kVersion) {
    return OpenStatus::Failed("it is a security store of format " + std::to_string(version) +
                                  ", this program reads format " + std::to_string(schema::kVersion),
                              OpenFault::OtherFormat);
  }
  return OpenStatus::Done();
}

// The tables that only the owner reads are checked by a session that may read them; an
// administrator's role may not, which is how the store is meant to be.
Status ReadEveryTable(ServerConnection& connection, std::vector<std::string>& findings) {
  for (std::string_view table : server_schema::Tables()) {
    const std::string sql = "SELECT count(*) FROM " + std::string(table);
    if (std::find(std::begin(site_tables::kOwnerOnly), std::end(site_tables::kOwnerOnly), table) !=
        std::end(site_tables::kOwnerOnly)) {
      bool readable = false;
      if (const EngineStatus asked =
              ReadAll(connection,
                      "SELECT 1 WHERE has_table_privilege('" + std::string(table) + "', 'SELECT')",
                      [&](const StatementUse&) { readable = true; });
          !asked.Ok()) {
        return Status::Failed("could not check the store: " + asked.Error(), Fault::Failed);
      }
      if (!readable) continue;
    }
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
