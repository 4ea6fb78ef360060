#pragma once

#include <string>

#include "tobri/tree/tree_data.h"

namespace rt {
class Window;
}

namespace tobri {

// The login that sibling programs receive: user, password, step flag, group and company joined by
// commas, as the login globals hold them.
std::string LaunchParameters();

// Starts the module procedure or runs the sibling program that the option row in the buffer stands
// for, found by its launch group and then its procedure name; a row the launcher does not know does
// nothing. After a start, with the hide-tree flag "1", hides the tree window and tells the frame.
void LaunchOption(TreeData& data, rt::Window& window);

}  // namespace tobri
