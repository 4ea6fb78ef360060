#pragma once

#include <span>
#include <string_view>

#include "platform/classlib/levels.h"
#include "tobri/access/access_data.h"

namespace rt {
class Window;
}

namespace tobri {

// One row of a window's control table: the name by which the security library keeps the control's
// rules, passed exactly as written, and the control's field number in the window.
struct ListedControl {
  std::string_view name;
  int field;
};

// Registers every listed control in KEVQUEUECTL, in table order, and, while the procedure's rules
// flag is "1", leaves each one as defined, disabled or hidden as the rules of the user's group say.
// No rule enables or shows a control. `request` is the one the window was opened with.
void ApplyControlAccess(rt::Window& window, std::string_view procedure, classlib::Request request,
                        std::span<const ListedControl> controls, AccessData& data);

}  // namespace tobri
