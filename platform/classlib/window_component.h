#pragma once

#include "platform/classlib/levels.h"
#include "platform/runtime/core/event.h"

namespace rt {
class Window;
}

namespace classlib {

// A helper object that a window controller registers and hands every event to before its own
// handling: the toolbar and the resizer are components.
class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // The window has opened.
  virtual void Opened(rt::Window& window) = 0;
  virtual void SetAlerts(rt::Window& window) = 0;
  // A level other than Benign ends the handling of the event.
  virtual Level TakeEvent(const rt::Event& event, rt::Window& window) = 0;
  virtual void Kill() = 0;
};

}  // namespace classlib
