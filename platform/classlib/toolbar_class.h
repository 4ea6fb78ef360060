#pragma once

#include "platform/classlib/window_component.h"

namespace classlib {

// Routes the frame's toolbar buttons to the window they act on. The windows of this program define
// no toolbar buttons, so the toolbar takes part in every event and claims none of them.
class ToolbarClass final : public WindowComponent {
 public:
  void Opened(rt::Window& window) override;
  void SetAlerts(rt::Window& window) override;
  Level TakeEvent(const rt::Event& event, rt::Window& window) override;
  void Kill() override;

  bool IsOpen() const { return window_ != nullptr; }

 private:
  rt::Window* window_ = nullptr;
};

}  // namespace classlib
