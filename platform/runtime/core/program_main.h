#pragma once

#include <functional>
#include <memory>

namespace rt {

// A display whose toolkit must own the process's first thread runs the program's thread 1 on another
// thread, inside a runtime session on that display.
class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  virtual int Run(const std::function<int()>& thread1) = 0;
};

// Makes the desktop display's host; a factory that answers nullptr (no desktop to show windows on)
// leaves the program on the headless display.
using DisplayHostFactory = std::function<std::unique_ptr<DisplayHost>(int& argc, char** argv)>;

// The process entry of a program built on the runtime. TOBRI_DISPLAY=headless (or a program without a
// desktop display) runs it on the headless display, where every message box takes its default
// button; otherwise on the desktop display. A runtime that cannot start ends the program with 0.
int Main(int argc, char** argv, const std::function<int(int, char**)>& entry,
         const DisplayHostFactory& desktop = {});

}  // namespace rt
