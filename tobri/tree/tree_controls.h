#pragma once

#include "tobri/access/control_access.h"
#include "tobri/resources/tree_window.h"

namespace tobri {

// The tree window's controls under control rules, in the order in which they are registered. The
// tree list, the sheet, its tab, the option list and the exact check box have no rules.
inline constexpr ListedControl kTreeControls[] = {
    {"?Button1", kButton1},  {"?Button7", kButton7}, {"?Button8", kButton8},
    {"?loc:find", kLocFind}, {"?Button4", kButton4},
};

}  // namespace tobri
