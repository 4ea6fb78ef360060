/*
 * Normalises and checks a control rule's texts, then writes it through a prepared statement. The
 * refusal functions hand back the trimmed texts that KeepRule expects.
 */
#include "suite/kev55/store/control_rules.h"

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/names.h"

namespace kev55 {

const char* TargetRefusal(const ControlRuleEntry& rule, std::string& group) {
  group = PlainName(rule.group);
  if (rule.control.empty()) return "a control name may not be empty";
  if (group.empty()) return "a group may not be empty";
  return nullptr;
}

const char* CharactersRefusal(const ControlRuleEntry& rule, std::string& restriction,
                              std::string& visibility) {
  restriction = PlainName(rule.restriction);
  visibility = PlainName(rule.visibility);
  // Sizes count bytes after trimming, so "R  " passes as "R", while a character of two bytes in
  // UTF-8 is refused.
  if (restriction.size() == 1 && visibility.size() <= 1) return nullptr;
  return "a restriction is one character, a visibility one character or none";
}

StepResult KeepRule(PreparedStatement* set_control_rule, const ControlRuleEntry& kept) {
  StatementUse use(set_control_rule);
  // The order must match the statement's parameters; the procedure is bound twice, folded and then
  // as written.
  return use.Bind(kept.application)
      .Bind(FoldedName(kept.procedure))
      .Bind(kept.procedure)
      .Bind(kept.control)
      .Bind(kept.group)
      .Bind(kept.restriction)
      .Bind(kept.visibility)
      .Step();
}

}  // namespace kev55
