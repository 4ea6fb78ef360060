#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// The lookups that a window's opening makes, the same on the store's own connection and on its
// readers (store/readers.h): their statements, and each one's bind, step and read on a statement
// prepared from them. The caller holds the connection for the step. Keys are folded here as
// store/security_store.h describes.

inline constexpr std::string_view kGrantLookup =
    "SELECT can_add, can_change, can_delete, view_only FROM grants"
    " WHERE user_name = ?1 AND application = ?2 AND procedure_key = ?3";
inline constexpr std::string_view kRulesFlagLookup =
    "SELECT flag FROM procedure_rules WHERE application = ?1 AND procedure_key = ?2";
inline constexpr std::string_view kControlRuleLookup =
    "SELECT restriction, visibility FROM control_rules"
    " WHERE application = ?1 AND procedure_key = ?2 AND control = ?3 AND user_group = ?4";

// What a grant lookup found: a grant, none, or one whose stored rights the program never writes.
struct GrantFound {
  std::optional<Rights> rights;
  bool unsound = false;
};

// The grant of a row whose rights stand in the four columns from `first` on.
GrantFound GrantOfRow(const StatementUse& row, int first);

GrantFound LookUpGrant(PreparedStatement* grant, std::string_view user,
                       std::string_view application, std::string_view procedure);
std::string LookUpRulesFlag(PreparedStatement* rules_flag, std::string_view application,
                            std::string_view procedure);
std::string LookUpControlRule(PreparedStatement* control_rule, std::string_view application,
                              std::string_view procedure, std::string_view control,
                              std::string_view group);

// The note for a grant refused because of its stored rights.
inline constexpr std::string_view kUnsoundRightsNote = "grant refused: stored rights out of range";

}  // namespace kev55
