#pragma once

#include <cstdint>

#include "platform/classlib/toolbar_class.h"
#include "platform/classlib/window_resize_class.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/access/access_data.h"
#include "tobri/windows/program_window.h"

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

class FrameController final : public ProgramWindow {
 public:
  FrameController(rt::Window& window, FrameData& data, classlib::ToolbarClass& toolbar,
                  FrameResizer& resizer);

  classlib::Level Init() override;
  classlib::Level TakeAccepted() override;
  classlib::Level TakeWindowEvent() override;

 private:
  // The login's values that the frame keeps: the rights sum, the timer, the title and the
  // wallpaper.
  void KeepLoginValues();
  // The open frame as the login's values ask: its timer, its title and its wallpaper.
  void ShowLoginValues();
  void AddResizer();
  void StartTree();
  void TakeNotification();
  // "&Restaurar Arbol" is offered only while the tree window is hidden.
  void SetTreeShowing(bool showing);

  FrameData& data_;
  FrameResizer& resizer_;
};

}  // namespace tobri
