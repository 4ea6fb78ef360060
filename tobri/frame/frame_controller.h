#pragma once

#include <cstdint>

#include "platform/classlib/toolbar_class.h"
#include "platform/classlib/window_manager.h"
#include "platform/classlib/window_resize_class.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/access/access_data.h"

namespace tobri {

// The frame's own data, alive while its procedure runs.
struct FrameData {
  rt::ThreadNumber tree_thread = 0;
  int notification_code = 0;
  rt::ThreadNumber notifying_thread = 0;
  long notification_parameter = 0;
  std::uint8_t rights_sum = 0;
  int timer_period = 0;
  rt::FixedText<12> title_style;
  std::uint8_t wallpaper_switch = 0;
  AccessData access;
};

class FrameResizer final : public classlib::WindowResizeClass {
 public:
  void Init();
};

class FrameController final : public classlib::WindowManager {
 public:
  FrameController(rt::Window& window, FrameData& data, classlib::ToolbarClass& toolbar,
                  FrameResizer& resizer);

  classlib::Level Init() override;
  classlib::Level Kill() override;
  using WindowManager::Run;
  classlib::Level Run(int number, classlib::Request request) override;
  classlib::Level TakeAccepted() override;
  classlib::Level TakeWindowEvent() override;

 private:
  void TakeNotification();

  FrameData& data_;
  classlib::ToolbarClass& toolbar_;
  FrameResizer& resizer_;
};

}  // namespace tobri
