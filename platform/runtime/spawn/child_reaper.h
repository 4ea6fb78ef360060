#pragma once

#include <sys/types.h>

#include <future>

namespace rt {

// Reaps one child in the background so that no zombie is left and nobody waits for it.
// The reaping thread is made before the child is started: a child is only started when it
// can also be reaped.
class ChildReaper {
 public:
  // Throws std::system_error when no thread can be made.
  ChildReaper();
  ~ChildReaper();

  ChildReaper(const ChildReaper&) = delete;
  ChildReaper& operator=(const ChildReaper&) = delete;

  // Hands over the child; the thread waits for exactly this pid and then ends.
  void Watch(pid_t pid);

 private:
  std::promise<pid_t> child_;
  bool handed_over_ = false;
};

}  // namespace rt
