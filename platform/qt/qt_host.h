#pragma once

#include <memory>
#include <string>

#include "platform/runtime/core/program_main.h"

// The Qt display for rt::Main. This header names no Qt type, so a program reaches the display
// without including Qt.

namespace qtdisplay {

struct HostOptions {
  // When set, the program closes once every window has been painted and the program waits for
  // input, after the frame with its children has been written to this PNG file.
  std::string screenshot;
  // The program is asked to close as soon as a list has first been painted, and the display leaves
  // without waiting for its windows to go (for start-up measurements).
  bool close_after_first_list_paint = false;
};

// True when Qt has a display to show windows on: a desktop session (DISPLAY or WAYLAND_DISPLAY) or
// a platform chosen with QT_QPA_PLATFORM.
bool HasDesktop();

// True on a desktop whose windows other programs share, an X or Wayland session, as against a
// platform a program has to itself (offscreen, VNC); false when the environment asks for the
// headless display (TOBRI_DISPLAY=headless).
bool SharedDesktop();

// The display host for rt::Main; nullptr when there is no desktop, so that rt::Main runs the
// program on the headless display instead.
std::unique_ptr<rt::DisplayHost> MakeHost(int& argc, char** argv);
rt::DisplayHostFactory HostFactory(HostOptions options);

}  // namespace qtdisplay
