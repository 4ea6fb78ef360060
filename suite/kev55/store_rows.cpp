/*
 * Turns a statement's current row into entries by column position, so a query must select its
 * columns in the order read here.
 */
#include "suite/kev55/store_rows.h"

#include <algorithm>

namespace kev55 {

// The clamp comes before the cast, which alone would wrap 256 to 0; here 300 gives 255 and -5
// gives 0.
std::uint8_t StoredByte(long long value) {
  return static_cast<std::uint8_t>(std::clamp<long long>(value, 0, 255));
}

GrantEntry GrantOf(const StatementUse& row) {
  return GrantEntry{row.Text(0), row.Text(1), row.Text(2),
                    Rights{StoredByte(row.Number(3)), StoredByte(row.Number(4)),
                           StoredByte(row.Number(5)), StoredByte(row.Number(6))}};
}

ControlRuleEntry ControlRuleOf(const StatementUse& row) {
  return ControlRuleEntry{row.Text(0), row.Text(1), row.Text(2),
                          row.Text(3), row.Text(4), row.Text(5)};
}

}  // namespace kev55
