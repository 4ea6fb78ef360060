// tobri-demo: the runtime's demo windows, on the desktop through the Qt display, or walked through
// on the headless display.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/demo/demo_procedures.h"
#include "platform/demo/headless_walk.h"
#include "platform/runtime/core/program_main.h"

#if TOBRI_WITH_QT
#include "platform/qt/loopback_servers.h"
#include "platform/qt/qt_host.h"

namespace {

// Used when --vnc comes without a number after it.
constexpr int kDefaultVncPort = 5900;

// What the command line asked for. A vnc_port of 0 means VNC was not asked for, and a non-empty
// error outranks every other field.
struct Choice {
  bool headless = false;
  bool help = false;
  int vnc_port = 0;
  qtdisplay::HostOptions host;
  std::string error;
};

// Accepts digits only and refuses an empty text, so neither "-1" nor a following option such as
// "--headless" is taken for a port.
bool IsNumber(const char* text) {
  if (*text == '\0') return false;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') return false;
  }
  return true;
}

// Reads every argument even after an error, so the last error found is the one reported. Options
// that exclude each other are all recorded here; RunDemo decides which one wins.
Choice Parse(int argc, char** argv) {
  Choice choice;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--headless") {
      choice.headless = true;
    } else if (option == "--help" || option == "-h") {
      choice.help = true;
    } else if (option == "--vnc") {
      choice.vnc_port = kDefaultVncPort;
      // "--vnc 5901" takes 5901 and steps past it; "--vnc --headless" keeps 5900 and leaves the
      // next argument for the loop.
      if (i + 1 < argc && IsNumber(argv[i + 1])) choice.vnc_port = std::atoi(argv[++i]);
      // "--vnc 0" passes the digit test but is refused here, which keeps 0 free to mean that VNC
      // was not asked for.
      if (choice.vnc_port < 1 || choice.vnc_port > 65535)
        choice.error = "--vnc takes a port from 1 to 65535";
    } else if (option == "--screenshot") {
      if (i + 1 >= argc) {
        choice.error = "--screenshot needs the name of the PNG file to write";
      } else {
        choice.host.screenshot = argv[++i];
      }
    } else if (option == "--quit-on-first-paint") {
      choice.host.close_after_first_list_paint = true;
    } else {
      choice.error = "unknown option " + option;
    }
  }
  return choice;
}

void Usage(std::ostream& out) {
  out << "usage: tobri-demo [--headless | --vnc [PORT] | --screenshot FILE.png]\n"
         "  (no option)          shows the demo windows on the desktop\n"
         "  --headless           walks through the demo on the headless display and says what it "
         "saw\n"
         "  --vnc [PORT]         shows the demo through Qt's VNC platform on PORT (default 5900)\n"
         "  --screenshot FILE    opens the windows, writes them to FILE as a PNG and ends\n";
}

void NoDesktop(std::ostream& out) {
  out << "tobri-demo: there is no desktop here (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
         "  tobri-demo --vnc 5900            shows the windows to a VNC viewer on port 5900\n"
         "  tobri-demo --screenshot demo.png writes the opened windows to demo.png\n"
         "  tobri-demo --headless            walks through the demo on the headless display\n";
}

// The order of the tests sets the precedence: an error, then help, then the headless walk, then
// VNC over a screenshot's offscreen platform. Qt reads QT_QPA_PLATFORM when its application object
// is made, so the variable is set before rt::Main is entered.
int RunDemo(int argc, char** argv) {
  const Choice choice = Parse(argc, argv);
  if (!choice.error.empty()) {
    std::cerr << "tobri-demo: " << choice.error << "\n";
    Usage(std::cerr);
    return 2;
  }
  if (choice.help) {
    Usage(std::cout);
    return 0;
  }
  if (choice.headless || rt::HeadlessDisplayAsked()) {
    return demo::WalkHeadless(std::cout);
  }
  if (choice.vnc_port != 0) {
    // Qt's VNC platform takes no address to listen on (only size, depth, port and mmsize) and asks
    // no password; on its own it would serve every network interface.
    qtdisplay::KeepServersOnLoopback();
    const std::string platform = "vnc:size=1024x768:port=" + std::to_string(choice.vnc_port);
    // The last argument replaces a value already in the environment, so the option on the command
    // line wins.
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    std::cout << "tobri-demo: serving the windows over VNC on 127.0.0.1 port " << choice.vnc_port
              << " (no password; from another machine, tunnel to it: ssh -L " << choice.vnc_port
              << ":127.0.0.1:" << choice.vnc_port << " this-machine)" << std::endl;
  } else if (!choice.host.screenshot.empty() && !qtdisplay::HasDesktop()) {
    // With a desktop present, a screenshot leaves the platform as it is; only without one are the
    // windows drawn offscreen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  if (!qtdisplay::HasDesktop()) {
    NoDesktop(std::cout);
    return 0;
  }
  // The demo's frame takes no arguments, so the lambda drops them; the screenshot name and the
  // close-after-paint flag travel in the host options.
  return rt::Main(
      argc, argv, [](int, char**) { return demo::Frame(); }, qtdisplay::HostFactory(choice.host));
}

}  // namespace
#endif

int main(int argc, char** argv) {
#if TOBRI_WITH_QT
  return RunDemo(argc, argv);
#else
  // A build without Qt (the thread-sanitizer one) has no desktop display.
  static_cast<void>(argc);
  static_cast<void>(argv);
  return demo::WalkHeadless(std::cout);
#endif
}
