#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "suite/kev55/engine/statement.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// Stored numbers as the program writes them and the tables' checks keep them. Anything else (a
// text, a real, a number out of range) could only come from a damaged page or a store whose checks
// were removed, and reads as nullopt, never as the nearest value.
//
// A byte (a right, a wallpaper): an INTEGER from 0 to 255.
std::optional<std::uint8_t> StoredByte(const StatementUse& row, int column);
// A timer period: an INTEGER of 0 or more that a long holds.
std::optional<long> StoredTimer(const StatementUse& row, int column);
// The four rights in the columns from `first` on, in their fixed order.
std::optional<Rights> StoredRights(const StatementUse& row, int first);

// The grant in a row of user_name, application, procedure, can_add, can_change, can_delete and
// view_only; nullopt when a right is not a stored byte.
std::optional<GrantEntry> GrantOf(const StatementUse& row);
// The rule in a row of application, procedure, control, user_group, restriction and visibility.
ControlRuleEntry ControlRuleOf(const StatementUse& row);

// Reads every row of the statement into `out`, each through `read`, which answers the entry or
// nullopt for a row it refuses: Done when all of them were read; otherwise Unsound (a row holds a
// value that the program never writes) or Failed, and `out` is left empty.
template <typename Entry, typename Read>
StepResult ReadRows(StatementUse& use, std::vector<Entry>& out, Read read) {
  out.clear();
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) {
    std::optional<Entry> entry = read(use);
    if (!entry) {
      result = StepResult::Unsound;
      break;
    }
    out.push_back(std::move(*entry));
  }
  if (result != StepResult::Done) out.clear();
  return result;
}

}  // namespace kev55
