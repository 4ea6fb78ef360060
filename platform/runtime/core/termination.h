#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace rt {

// Blocks the termination signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) in the calling thread and so in
// every thread made after it; call it first thing in main, before any thread exists. A program
// started later gets its own defaults back.
void BlockTerminationSignals();

// While it lives, the first termination signal asks thread 1 to close: every wait of thread 1 ends
// (its event loops in a close-down, a message box as if a person closed it), so the program shuts
// down in its normal order. A second one ends the process at once with 0, after `before_exit`.
// Made inside a runtime session, after BlockTerminationSignals.
class TerminationWatcher {
 public:
  explicit TerminationWatcher(std::function<void()> before_exit = {});
  ~TerminationWatcher();
  TerminationWatcher(const TerminationWatcher&) = delete;
  TerminationWatcher& operator=(const TerminationWatcher&) = delete;

 private:
  void Watch();

  std::function<void()> before_exit_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace rt
