#pragma once

#include <string>

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// How the writes of control rules check and keep them, the same for every write that sets rules.

// Why the store will not keep a rule for the entry's control and group, or null when it will: both
// must be named. `group` gets the group as it is kept, without trailing blanks.
const char* TargetRefusal(const ControlRuleEntry& rule, std::string& group);

// Why the store will not keep the entry's restriction and visibility, or null when it will: a
// restriction is one character and a visibility one character or none. They get them as they are
// kept, without trailing blanks, refused or not; a rule without a visibility is kept without one,
// so that the window reads back the one character it was given.
const char* CharactersRefusal(const ControlRuleEntry& rule, std::string& restriction,
                              std::string& visibility);

// Sets the rule with the statement prepared at open for it, replacing the control's rule for the
// group, and gives the step's result. The rule's texts are already as they are kept: the
// application folded, the others plain.
StepResult KeepRule(PreparedStatement* set_control_rule, const ControlRuleEntry& kept);

}  // namespace kev55
