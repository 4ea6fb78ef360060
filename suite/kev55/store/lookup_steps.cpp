/*
 * Runs three lookups on statements the caller has prepared: each binds its keys, steps once and
 * reads the row. User and group are bound trimmed, application and procedure also upper-cased, and
 * the control as given, so the rows must hold their keys in those forms.
 */
#include "suite/kev55/store/lookup_steps.h"

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/rows.h"

namespace kev55 {

GrantFound GrantOfRow(const StatementUse& row, int first) {
  GrantFound found;
  found.rights = StoredRights(row, first);
  found.unsound = !found.rights;
  return found;
}

GrantFound LookUpGrant(PreparedStatement* grant, std::string_view user,
                       std::string_view application, std::string_view procedure) {
  StatementUse use(grant);
  // Any result other than a row reads as no grant, with unsound left false.
  if (use.Bind(PlainName(user)).Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() !=
      StepResult::Row) {
    return {};
  }
  return GrantOfRow(use, 0);
}

std::string LookUpRulesFlag(PreparedStatement* rules_flag, std::string_view application,
                            std::string_view procedure) {
  StatementUse use(rules_flag);
  if (use.Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() != StepResult::Row)
    return {};
  return use.Text(0);
}

std::string LookUpControlRule(PreparedStatement* control_rule, std::string_view application,
                              std::string_view procedure, std::string_view control,
                              std::string_view group) {
  StatementUse use(control_rule);
  if (use.Bind(FoldedName(application))
          .Bind(FoldedName(procedure))
          .Bind(control)
          .Bind(PlainName(group))
          .Step() != StepResult::Row) {
    return {};
  }
  // Restriction comes first, then visibility: "R" and "H" give "RH".
  return use.Text(0) + use.Text(1);
}

}  // namespace kev55
