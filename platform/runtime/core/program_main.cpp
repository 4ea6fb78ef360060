/*
 * Starts a program on the display the environment chooses and turns an escaping exception into an
 * exit code. The headless choice is tested first, so the desktop factory is not called then;
 * otherwise the host it makes runs the entry.
 */
#include "platform/runtime/core/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/headless/headless_display.h"

namespace rt {
namespace {

std::string ProgramName(char** argv) {
  const char* path = argv != nullptr && argv[0] != nullptr ? argv[0] : "";
  const char* slash = std::strrchr(path, '/');
  // "/usr/bin/app" gives "app"; a path without a slash is kept whole, and a missing argv[0] gives
  // an empty name.
  return slash != nullptr ? slash + 1 : path;
}

int Failed(const std::string& program, const char* what) {
  std::fprintf(stderr, "%s: stopped by an error: %s\n", program.c_str(), what);
  trace::Write("error", what);
  return 1;
}

}  // namespace

bool HeadlessDisplayAsked() {
  const char* choice = std::getenv("TOBRI_DISPLAY");
  return choice != nullptr && std::strcmp(choice, "headless") == 0;
}

int Main(int argc, char** argv, const std::function<int(int, char**)>& entry,
         const DisplayHostFactory& desktop) {
  const std::string program = ProgramName(argv);
  try {
    if (HeadlessDisplayAsked()) {
      HeadlessDisplay display;
      // Declared after the display so that it is destroyed first: its destructor waits for the
      // other threads, which may still be using the display.
      Session session(RuntimeOptions{&display});
      return entry(argc, argv);
    }
    // An empty factory counts as having no desktop.
    std::unique_ptr<DisplayHost> host = desktop ? desktop(argc, argv) : nullptr;
    if (!host) {
      std::fprintf(
          stderr,
          "%s: no display to show its windows on: run it on a desktop (DISPLAY or "
          "WAYLAND_DISPLAY), with QT_QPA_PLATFORM=offscreen or QT_QPA_PLATFORM=vnc:port=N, "
          "or with TOBRI_DISPLAY=headless\n",
          program.c_str());
      return 0;
    }
    return host->Run([&] { return entry(argc, argv); });
  } catch (const std::exception& error) {
    return Failed(program, error.what());
  } catch (...) {
    return Failed(program, "an unknown exception");
  }
}

}  // namespace rt
