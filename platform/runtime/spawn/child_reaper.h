#pragma once

#include <sys/types.h>

#include <mutex>
#include <thread>
#include <vector>

namespace rt {

// Reaps every child that the program hands it, on one thread for all of them, so that no zombie is
// left and nobody waits for them. It waits for exactly the children it was handed: other children
// of the process belong to their own owners.
class ChildReaper {
 public:
  // The process's reaper, its thread running for the rest of the process; made by the first call,
  // whose prepare (when given) runs first on the reaper's thread, so that no caller waits for it.
  // Throws std::system_error when its thread cannot be made: a child is only started once it can
  // also be reaped.
  static ChildReaper& Running(void (*prepare)() = nullptr);

  ChildReaper(const ChildReaper&) = delete;
  ChildReaper& operator=(const ChildReaper&) = delete;

  // Hands over a started child. Any thread; it does not wait for the reaper.
  void Watch(pid_t pid);

 private:
  explicit ChildReaper(void (*prepare)());
  void Reap();

  // An eventfd that wakes the reaper for a handed-over child or for its end.
  int wake_ = -1;
  std::mutex mutex_;
  std::vector<pid_t> handed_;
  std::thread thread_;
};

}  // namespace rt
