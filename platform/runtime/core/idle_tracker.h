#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace rt {

// Counts the runtime threads that have work. A thread is busy from its start until it waits on an
// empty queue, and busy again as soon as something is queued for it; the one who queues the item
// marks it busy, so there is no moment in which a pending item goes uncounted. Counting takes no
// lock: only the last thread to become idle wakes whoever waits for that.
class IdleTracker {
 public:
  void Busy();
  void Idle();
  // True when every thread is waiting on an empty queue (or none runs) before the deadline.
  bool WaitIdle(std::chrono::steady_clock::duration timeout);
  int BusyCount() const;

 private:
  std::atomic<int> busy_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace rt
