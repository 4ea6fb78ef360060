#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/classlib/toolbar_class.h"
#include "platform/classlib/window_manager.h"
#include "tobri/access/access_data.h"
#include "tobri/access/control_access.h"

namespace tobri {

// What every window of the program does alike: the start of its Init, its update procedures run
// view-only while the user holds no right on its procedure, the end of its Kill, and the security
// keys and control rules of its procedure.
class ProgramWindow : public classlib::WindowManager {
 public:
  classlib::Level Kill() override;
  using WindowManager::Run;
  classlib::Level Run(int number, classlib::Request request) override;

 protected:
  // `rights_sum` is the window's sum of the user's four rights on `procedure`, set by its Init.
  ProgramWindow(rt::Window& window, std::string_view procedure, classlib::ToolbarClass& toolbar,
                const std::uint8_t& rights_sum);

  // The start of every Init: names the procedure for the error messages, takes the request its
  // caller left, and runs the window manager's Init; when that answers Benign, sets the first
  // field, the VCR request and the error class, adds the toolbar and the translator, and clears the
  // caller's request and response. Answers the window manager's level.
  classlib::Level BeginInit(int first_field);

  // Over the open window: the security definition key, the rules of the listed controls for the
  // request the window was opened with, and the procedure record key.
  void ApplyAccess(std::span<const ListedControl> controls, AccessData& access);

 private:
  std::string_view procedure_;
  classlib::ToolbarClass& toolbar_;
  const std::uint8_t& rights_sum_;
};

}  // namespace tobri
