/*
 * Runs single statements on a connection to order the store's tables, look for a first entry in
 * them and hold a transaction open. RunOnce prepares, steps and reports each plain command;
 * WholeStoreTransaction uses it for its begin, COMMIT and ROLLBACK, and AnyEntry walks the list
 * that TablesInCopyOrder builds.
 */
#include "suite/kev55/store/whole_store.h"
#include "suite/kev55/engine/connection.h"

#include <algorithm>
#include <string>

#include "suite/kev55/store/schema.h"

namespace kev55 {
namespace {

constexpr std::string_view kReferencedTables[] = {"applications", "companies", "users"};

EngineStatus RunOnce(Connection& db, std::string_view sql) {
  Prepared statement = db.Prepare(sql);
  if (!statement.Ok()) return statement.Outcome();
  StatementUse use(statement.Value().get());
  return use.Step() == StepResult::Done ? EngineStatus::Done() : use.Failure();
}

}  // namespace

std::vector<std::string_view> TablesInCopyOrder() {
  std::vector<std::string_view> others;
  for (std::string_view table : schema::Tables()) {
    if (std::find(std::begin(kReferencedTables), std::end(kReferencedTables), table) ==
        std::end(kReferencedTables)) {
      // Leaving the referenced tables out here keeps them from being listed twice: users, grants
      // and audit would give applications, companies, users, audit, grants.
      others.push_back(table);
    }
  }
  std::sort(others.begin(), others.end());
  std::vector<std::string_view> tables(std::begin(kReferencedTables), std::end(kReferencedTables));
  tables.insert(tables.end(), others.begin(), others.end());
  return tables;
}

EngineResult<bool> AnyEntry(Connection& db) {
  for (std::string_view table : TablesInCopyOrder()) {
    Prepared any = db.Prepare("SELECT 1 FROM " + std::string(table) + " LIMIT 1");
    if (!any.Ok()) return any.Outcome();
    StatementUse use(any.Value().get());
    const StepResult found = use.Step();
    if (found == StepResult::Row) return true;
    if (found != StepResult::Done) return use.Failure();
  }
  return false;
}

WholeStoreTransaction::WholeStoreTransaction(Connection& db, std::string_view begin)
    : db_(db), began_(RunOnce(db, begin)), open_(began_.Ok()) {}

WholeStoreTransaction::~WholeStoreTransaction() {
  if (open_) (void)RunOnce(db_, "ROLLBACK");
}

EngineStatus WholeStoreTransaction::Save() {
  EngineStatus saved = RunOnce(db_, "COMMIT");
  // A failed COMMIT leaves open_ true, so the destructor still rolls back; after a successful one
  // it must not.
  open_ = !saved.Ok();
  return saved;
}

}  // namespace kev55
