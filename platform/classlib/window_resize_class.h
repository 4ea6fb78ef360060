#pragma once

#include <cstdint>
#include <map>

#include "platform/classlib/window_component.h"
#include "platform/runtime/window/window_definition.h"

namespace classlib {

// Keeps a window's controls in place as the user resizes it, and the window within the bounds its
// initialisation asks for. Strategy 0 leaves the controls where they are: the window's own
// controller then moves what it wants moved.
class WindowResizeClass : public WindowComponent {
 public:
  // Not virtual: a derived resizer adds its own initialisation beside it.
  // Only strategy 0 exists.
  void Init(std::uint8_t strategy, std::uint8_t keep_minimum_size, std::uint8_t keep_maximum_size);
  // Takes each control's position as it is now as the one the strategy starts from.
  void SetParentDefaults();

  void Opened(rt::Window& window) override;
  void SetAlerts(rt::Window& window) override;
  Level TakeEvent(const rt::Event& event, rt::Window& window) override;
  void Kill() override;

 private:
  bool keep_minimum_ = false;
  bool keep_maximum_ = false;
  bool defaults_taken_ = false;
  rt::Size original_;
};

}  // namespace classlib
