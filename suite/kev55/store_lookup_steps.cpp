/*
 * Looks up a grant, a rules flag or a control rule with a prepared statement that the caller
 * passes in. Each step binds the names in their stored form, takes the first row and returns an
 * empty result when none comes; it takes no lock itself.
 */
#include "suite/kev55/store_lookup_steps.h"

#include "suite/kev55/sqlite_handles.h"
#include "suite/kev55/store_names.h"
#include "suite/kev55/store_rows.h"

namespace kev55 {

GrantFound LookUpGrant(sqlite3_stmt* grant, std::string_view user, std::string_view application,
                       std::string_view procedure) {
  StatementUse use(grant);
  if (use.Bind(PlainName(user)).Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() !=
      SQLITE_ROW) {
    return {};
  }
  // A row whose rights StoredRights cannot give is marked unsound, which keeps it apart from a
  // grant that was not found.
  GrantFound found;
  found.rights = StoredRights(use, 0);
  found.unsound = !found.rights;
  return found;
}

std::string LookUpRulesFlag(sqlite3_stmt* rules_flag, std::string_view application,
                            std::string_view procedure) {
  StatementUse use(rules_flag);
  if (use.Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() != SQLITE_ROW) return {};
  return use.Text(0);
}

std::string LookUpControlRule(sqlite3_stmt* control_rule, std::string_view application,
                              std::string_view procedure, std::string_view control,
                              std::string_view group) {
  StatementUse use(control_rule);
  if (use.Bind(FoldedName(application))
          .Bind(FoldedName(procedure))
          .Bind(control)
          .Bind(PlainName(group))
          .Step() != SQLITE_ROW) {
    return {};
  }
  return use.Text(0) + use.Text(1);
}

}  // namespace kev55
