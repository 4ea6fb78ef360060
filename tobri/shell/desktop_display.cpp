#include "tobri/shell/desktop_display.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef TOBRI_WITH_QT
#include "platform/qt/loopback_servers.h"
#include "platform/qt/qt_host.h"
#endif

namespace tobri {

rt::DisplayHostFactory DesktopDisplay() {
#ifdef TOBRI_WITH_QT
  // The suite starts the program with exactly six arguments, so the screenshot mode comes from the
  // environment: the opened windows go to that PNG file, and the program then closes.
  qtdisplay::HostOptions options;
  if (const char* screenshot = std::getenv("TOBRI_SCREENSHOT")) options.screenshot = screenshot;
  // For start-up measurements: the program closes as soon as the tree has first been painted.
  const char* quit = std::getenv("TOBRI_QUIT_ON_FIRST_PAINT");
  options.close_after_first_list_paint = quit != nullptr && std::string_view(quit) == "1";
  // Qt's VNC server has no password: it may only be reached from this machine.
  if (const char* platform = std::getenv("QT_QPA_PLATFORM");
      platform != nullptr && std::strncmp(platform, "vnc", 3) == 0) {
    qtdisplay::KeepServersOnLoopback();
  }
  return qtdisplay::HostFactory(options);
#else
  return {};
#endif
}

}  // namespace tobri
