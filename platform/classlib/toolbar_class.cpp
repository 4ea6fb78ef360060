/*
 * Remembers the window between Opened() and Kill(), and answers Benign to each event so that
 * handling goes on.
 */
#include "platform/classlib/toolbar_class.h"

#include "platform/runtime/window/window.h"

namespace classlib {

void ToolbarClass::Opened(rt::Window& window) { window_ = &window; }

void ToolbarClass::SetAlerts(rt::Window&) {}

Level ToolbarClass::TakeEvent(const rt::Event&, rt::Window&) { return Level::Benign; }

void ToolbarClass::Kill() { window_ = nullptr; }

}  // namespace classlib
