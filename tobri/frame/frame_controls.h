#pragma once

#include <span>

#include "tobri/access/control_access.h"

namespace tobri {

// The frame's menu entries under control rules, in the order in which they are registered: every
// menu and entry of its definition, in the definition's order.
std::span<const ListedControl> FrameControls();

}  // namespace tobri
