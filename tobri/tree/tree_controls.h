#pragma once

#include <span>

#include "tobri/access/control_access.h"

namespace tobri {

// The tree window's controls under control rules, in the order in which they are registered, by
// the names its definition gives them. The tree list, the sheet, its tab, the option list and the
// exact check box have no rules.
std::span<const ListedControl> TreeControls();

}  // namespace tobri
