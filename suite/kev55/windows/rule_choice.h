#pragma once

#include <string>
#include <string_view>

namespace kev55 {

// What a control rule does, as the windows of the security library show and edit it. A window
// applies a stored rule this way: restriction "1" disables the control when the visibility is "D"
// and hides it otherwise; "2" disables it while the window changes a record, provided the rule has
// a visibility at all; anything else restricts nothing.
enum class Restriction { None = 1, Always = 2, WhileChanging = 3 };
enum class Visibility { Hidden = 1, Disabled = 2 };

struct RuleChoice {
  Restriction restriction = Restriction::None;
  Visibility visibility = Visibility::Hidden;

  friend bool operator==(const RuleChoice&, const RuleChoice&) = default;
};

// What the stored restriction and visibility do.
RuleChoice ChoiceOf(std::string_view restriction, std::string_view visibility);

// The restriction and visibility to store for the choice; both empty for no restriction, so that
// the rule is removed.
struct StoredRule {
  std::string restriction;
  std::string visibility;
};
StoredRule StoredRuleOf(RuleChoice choice);

// The choice in the suite's words: "Sin restricción", "Siempre, oculto" ...
std::string Describe(RuleChoice choice);
// The words of each restriction and visibility, in the order of their values.
std::string_view RestrictionWords(Restriction restriction);
std::string_view VisibilityWords(Visibility visibility);

}  // namespace kev55
