#pragma once

#include <atomic>
#include <thread>

namespace rt {

// Blocks SIGINT and SIGTERM in the calling thread and so in every thread made after it; call it
// first thing in main, before any thread exists. A program started later gets its own defaults back.
void BlockTerminationSignals();

// While it lives, the first SIGINT or SIGTERM asks the window of thread 1 to close, so the program
// shuts down in its normal order; a second one ends the process at once. Made inside a runtime
// session, after BlockTerminationSignals.
class TerminationWatcher {
 public:
  TerminationWatcher();
  ~TerminationWatcher();
  TerminationWatcher(const TerminationWatcher&) = delete;
  TerminationWatcher& operator=(const TerminationWatcher&) = delete;

 private:
  void Watch();

  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace rt
