#include "platform/runtime/spawn/child_reaper.h"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

namespace rt {

ChildReaper::ChildReaper() {
  std::thread([child = child_.get_future()]() mutable {
    const pid_t pid = child.get();
    if (pid <= 0) {
      return;
    }
    // Waiting for this pid only: other children of the process belong to their own owners.
    while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
    }
  }).detach();
}

ChildReaper::~ChildReaper() {
  if (!handed_over_) {
    child_.set_value(0);
  }
}

void ChildReaper::Watch(pid_t pid) {
  child_.set_value(pid);
  handed_over_ = true;
}

}  // namespace rt
