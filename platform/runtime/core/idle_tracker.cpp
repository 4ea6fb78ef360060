#include "platform/runtime/core/idle_tracker.h"

namespace rt {

void IdleTracker::Busy() { busy_.fetch_add(1, std::memory_order_acq_rel); }

void IdleTracker::Idle() {
  if (busy_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  // Taking the lock orders this wake-up after a waiter's check of the count.
  std::lock_guard lock(mutex_);
  changed_.notify_all();
}

bool IdleTracker::WaitIdle(std::chrono::steady_clock::duration timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout,
                           [this] { return busy_.load(std::memory_order_acquire) == 0; });
}

int IdleTracker::BusyCount() const { return busy_.load(std::memory_order_acquire); }

}  // namespace rt
