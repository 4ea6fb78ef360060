/*
 * Turns a statement's current row into the store's entries, refusing numbers outside their range.
 * A refusal climbs from one byte through the four rights to the whole grant, and ReadRows then
 * stops at that row as Unsound.
 */
#include "suite/kev55/store/rows.h"

#include <utility>

namespace kev55 {

std::optional<std::uint8_t> StoredByte(const StatementUse& row, int column) {
  if (!row.IsInteger(column)) return std::nullopt;
  const long long value = row.Number(column);
  // Tested before the cast narrows the value: 256 would otherwise read as 0.
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<long> StoredTimer(const StatementUse& row, int column) {
  if (!row.IsInteger(column)) return std::nullopt;
  const long long value = row.Number(column);
  // Where long has 32 bits, 3000000000 is refused here instead of changed by the cast.
  if (value < 0 || !std::in_range<long>(value)) return std::nullopt;
  return static_cast<long>(value);
}

std::optional<Rights> StoredRights(const StatementUse& row, int first) {
  const auto add = StoredByte(row, first);
  const auto change = StoredByte(row, first + 1);
  const auto remove = StoredByte(row, first + 2);
  const auto view_only = StoredByte(row, first + 3);
  if (!add || !change || !remove || !view_only) return std::nullopt;
  return Rights{*add, *change, *remove, *view_only};
}

std::optional<GrantEntry> GrantOf(const StatementUse& row) {
  const std::optional<Rights> rights = StoredRights(row, 3);
  if (!rights) return std::nullopt;
  return GrantEntry{row.Text(0), row.Text(1), row.Text(2), *rights};
}

// All six columns are texts taken as they are, so this refuses no row.
ControlRuleEntry ControlRuleOf(const StatementUse& row) {
  return ControlRuleEntry{row.Text(0), row.Text(1), row.Text(2),
                          row.Text(3), row.Text(4), row.Text(5)};
}

}  // namespace kev55
