#include "platform/runtime/core/idle_tracker.h"

namespace rt {

void IdleTracker::Busy() {
  std::lock_guard lock(mutex_);
  ++busy_;
}

void IdleTracker::Idle() {
  std::lock_guard lock(mutex_);
  --busy_;
  if (busy_ == 0) changed_.notify_all();
}

bool IdleTracker::WaitIdle(std::chrono::steady_clock::duration timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return busy_ == 0; });
}

int IdleTracker::BusyCount() const {
  std::lock_guard lock(mutex_);
  return busy_;
}

}  // namespace rt
