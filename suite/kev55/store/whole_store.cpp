#include "suite/kev55/store/whole_store.h"
#include "suite/kev55/engine/connection.h"

#include <algorithm>
#include <string>

#include "suite/kev55/store/schema.h"

namespace kev55 {
namespace {

constexpr std::string_view kReferencedTables[] = {"applications", "companies", "users"};

bool RunOnce(Connection& db, std::string_view sql) {
  Statement statement = db.Prepare(sql);
  return statement && StatementUse(statement.get()).Step() == StepResult::Done;
}

}  // namespace

std::vector<std::string_view> TablesInCopyOrder() {
  std::vector<std::string_view> others;
  for (std::string_view table : schema::Tables()) {
    if (std::find(std::begin(kReferencedTables), std::end(kReferencedTables), table) ==
        std::end(kReferencedTables)) {
      others.push_back(table);
    }
  }
  std::sort(others.begin(), others.end());
  std::vector<std::string_view> tables(std::begin(kReferencedTables), std::end(kReferencedTables));
  tables.insert(tables.end(), others.begin(), others.end());
  return tables;
}

StepResult AnyEntry(Connection& db) {
  for (std::string_view table : TablesInCopyOrder()) {
    Statement any = db.Prepare("SELECT 1 FROM " + std::string(table) + " LIMIT 1");
    if (!any) return StepResult::Failed;
    if (const StepResult found = StatementUse(any.get()).Step(); found != StepResult::Done) {
      return found;
    }
  }
  return StepResult::Done;
}

WholeStoreTransaction::WholeStoreTransaction(Connection& db, std::string_view begin)
    : db_(db), open_(RunOnce(db, begin)) {}

WholeStoreTransaction::~WholeStoreTransaction() {
  if (open_) (void)RunOnce(db_, "ROLLBACK");
}

bool WholeStoreTransaction::Save() {
  open_ = !RunOnce(db_, "COMMIT");
  return !open_;
}

}  // namespace kev55
