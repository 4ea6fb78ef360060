/*
 * Translates between the stored pair of restriction and visibility and the RuleChoice that the
 * windows show and edit, and puts a choice into words. The translation is not exact both ways: "2"
 * with "S" reads as disabled while changing, and would be stored again as "2" with "D".
 */
#include "suite/kev55/windows/rule_choice.h"

#include "platform/runtime/text/codepage.h"
#include "platform/runtime/text/text_bytes.h"

namespace kev55 {

RuleChoice ChoiceOf(std::string_view restriction, std::string_view visibility) {
  // Only the first character counts, and a blank one is the same as none: "1" with a blank hides
  // the control, while "2" with a blank restricts nothing.
  const std::string_view shown = rt::TrimBlanks(visibility.substr(0, 1));
  const bool disables = !shown.empty() && rt::UpperCp1252(shown.front()) == 'D';
  switch (restriction.empty() ? ' ' : restriction.front()) {
    case '1':
      return {Restriction::Always, disables ? Visibility::Disabled : Visibility::Hidden};
    case '2':
      if (shown.empty()) return {};
      return {Restriction::WhileChanging, Visibility::Disabled};
    default:
      return {};
  }
}

StoredRule StoredRuleOf(RuleChoice choice) {
  switch (choice.restriction) {
    case Restriction::Always:
      return {"1", choice.visibility == Visibility::Disabled ? "D" : "S"};
    case Restriction::WhileChanging:
      return {"2", "D"};
    case Restriction::None:
      break;
  }
  // Both strings stay empty.
  return {};
}

std::string_view RestrictionWords(Restriction restriction) {
  switch (restriction) {
    case Restriction::Always:
      return "Siempre";
    case Restriction::WhileChanging:
      return "Al modificar un registro";
    case Restriction::None:
      break;
  }
  return "Sin restricci\xF3n";
}

std::string_view VisibilityWords(Visibility visibility) {
  return visibility == Visibility::Disabled ? "Deshabilitado" : "Oculto";
}

std::string Describe(RuleChoice choice) {
  std::string words(RestrictionWords(choice.restriction));
  if (choice.restriction == Restriction::None) return words;
  return words + (choice.visibility == Visibility::Disabled ? ", deshabilitado" : ", oculto");
}

}  // namespace kev55
