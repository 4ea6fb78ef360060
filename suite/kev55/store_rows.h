#pragma once

#include <cstdint>
#include <vector>

#include "suite/kev55/sqlite_handles.h"
#include "suite/kev55/store_types.h"

namespace kev55 {

// A stored byte (a right, a wallpaper): the tables' checks keep it within 0..255, and it is kept
// there all the same, as a damaged page may hold anything.
std::uint8_t StoredByte(long long value);

// The grant in a row of user_name, application, procedure, can_add, can_change, can_delete and
// view_only.
GrantEntry GrantOf(const StatementUse& row);
// The rule in a row of application, procedure, control, user_group, restriction and visibility.
ControlRuleEntry ControlRuleOf(const StatementUse& row);

// Reads every row of the statement into `out`: SQLITE_DONE when all of them were read; otherwise
// the failure's code, and `out` is left empty.
template <typename Entry, typename Read>
int ReadRows(StatementUse& use, std::vector<Entry>& out, Read read) {
  out.clear();
  int result = SQLITE_ROW;
  while ((result = use.Step()) == SQLITE_ROW) out.push_back(read(use));
  if (result != SQLITE_DONE) out.clear();
  return result;
}

}  // namespace kev55
