#pragma once

#include "tobri/access/control_access.h"
#include "tobri/resources/tree_window.h"

namespace tobri {

// The tree window's controls under control rules, in the order in which they are registered. The
// tree list, the sheet, its tab, the option list and the exact check box have no rules.
inline constexpr ListedControl kTreeControls[] = {
    {"?Button1", kUserDefinedButton}, {"?Button7", kExpandAllButton},
    {"?Button8", kContractAllButton}, {"?loc:find", kLocFind},
    {"?Button4", kHideTreeButton},
};

}  // namespace tobri
