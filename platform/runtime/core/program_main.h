#pragma once

#include <functional>
#include <memory>

namespace rt {

// A display whose toolkit must own the process's first thread runs the program's thread 1 on
// another thread, inside a runtime session on that display.
class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  virtual int Run(const std::function<int()>& thread1) = 0;
};

// True when the environment asks for the headless display (TOBRI_DISPLAY=headless).
bool HeadlessDisplayAsked();

// Makes the desktop display's host; nullptr when there is no desktop to show windows on.
using DisplayHostFactory = std::function<std::unique_ptr<DisplayHost>(int& argc, char** argv)>;

// The process entry of a program built on the runtime. TOBRI_DISPLAY=headless runs it on the
// headless display, where every message box takes its default button; otherwise on the desktop
// display. With no desktop display to show windows on, the runtime cannot start: one line on
// standard error says how to run the program, and it ends with 0 before anything of it runs. An
// exception that escapes the program is told on standard error and ends it with 1.
int Main(int argc, char** argv, const std::function<int(int, char**)>& entry,
         const DisplayHostFactory& desktop = {});

}  // namespace rt
