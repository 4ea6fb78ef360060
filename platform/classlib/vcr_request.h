#pragma once

#include <cstdint>

namespace classlib {

// The navigation request of a window's record buttons; the windows of this program keep it at 0.
using VcrRequest = std::uint8_t;

}  // namespace classlib
