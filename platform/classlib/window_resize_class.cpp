/*
 * Holds a window to the size it had on opening. Init() chooses which bounds apply, Opened()
 * records the size, and TakeEvent() corrects later Sized events, but not before
 * SetParentDefaults() has been called.
 */
#include "platform/classlib/window_resize_class.h"

#include <algorithm>

#include "platform/runtime/window/window.h"

namespace classlib {

void WindowResizeClass::Init(std::uint8_t, std::uint8_t keep_minimum_size,
                             std::uint8_t keep_maximum_size) {
  keep_minimum_ = keep_minimum_size != 0;
  keep_maximum_ = keep_maximum_size != 0;
}

void WindowResizeClass::SetParentDefaults() { defaults_taken_ = true; }

void WindowResizeClass::Opened(rt::Window& window) { original_ = window.GetSize(); }

void WindowResizeClass::SetAlerts(rt::Window&) {}

Level WindowResizeClass::TakeEvent(const rt::Event& event, rt::Window& window) {
  if (event.code != rt::event::Sized || !event.IsWindowEvent() || !defaults_taken_) {
    return Level::Benign;
  }
  rt::Size size = window.GetSize();
  if (keep_minimum_) {
    size.width = std::max(size.width, original_.width);
    size.height = std::max(size.height, original_.height);
  }
  // With both bounds set the size is pinned: from an original width of 100, a resize to 120 passes
  // the minimum and is cut back to 100 here.
  if (keep_maximum_) {
    size.width = std::min(size.width, original_.width);
    size.height = std::min(size.height, original_.height);
  }
  window.SetSize(size);
  return Level::Benign;
}

void WindowResizeClass::Kill() {}

}  // namespace classlib
