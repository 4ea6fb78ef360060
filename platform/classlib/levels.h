#pragma once

#include <cstdint>

namespace classlib {

// Levels returned by the window controller's operations.
enum class Level : std::uint8_t {
  Benign = 0,
  // Ends the event loop (from an event) or keeps the window from opening (from Init).
  Fatal = 3,
  // Ends the handling of the current event.
  Notify = 5,
};

// The record request a window is opened for.
enum class Request : std::uint8_t {
  None = 0,
  Insert = 1,
  Change = 2,
  Delete = 3,
  View = 6,
};

}  // namespace classlib
