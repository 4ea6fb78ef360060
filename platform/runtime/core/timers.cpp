/*
 * Queues timer ticks on window threads from one map that holds each window's period and next due
 * time. With the real clock a worker thread, started by the first timer set, sleeps until the
 * earliest due time; with the manual clock Advance fires on the caller's thread. Both go through
 * FireDue, and mutex_ guards the map and the manual time.
 */
#include "platform/runtime/core/timers.h"

#include <vector>

#include "platform/runtime/core/thread_context.h"

namespace rt {

Timers::Timers(bool manual_clock) : manual_(manual_clock) {}

Timers::~Timers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Timers::Clock::time_point Timers::Now() const { return manual_ ? manual_now_ : Clock::now(); }

void Timers::Set(WindowId window, std::shared_ptr<ThreadContext> thread, int hundredths) {
  std::lock_guard lock(mutex_);
  if (hundredths <= 0) {
    entries_.erase(window);
  } else {
    const auto period = std::chrono::milliseconds(10L * hundredths);
    entries_[window] = Entry{std::move(thread), period, Now() + period};
    if (!manual_ && !worker_.joinable()) worker_ = std::thread([this] { Loop(); });
  }
  changed_.notify_all();
}

void Timers::Advance(int hundredths) {
  std::unique_lock lock(mutex_);
  manual_now_ += std::chrono::milliseconds(10L * hundredths);
  FireDue(lock);
}

void Timers::FireDue(std::unique_lock<std::mutex>& lock) {
  const auto now = Now();
  std::vector<std::pair<WindowId, std::shared_ptr<ThreadContext>>> due;
  for (auto& [window, entry] : entries_) {
    if (entry.due > now) continue;
    // One tick goes out however many periods have passed: with a period of 500 ms, due at 500 and
    // now at 1700, due moves on to 2000.
    due.emplace_back(window, entry.thread);
    while (entry.due <= now) entry.due += entry.period;
  }
  // Unlocked so that no context's lock is taken under mutex_; the shared pointers in due keep the
  // contexts alive meanwhile.
  lock.unlock();
  for (auto& [window, thread] : due) thread->PushTimerTick(window);
  lock.lock();
}

void Timers::Loop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (entries_.empty()) {
      changed_.wait(lock);
      continue;
    }
    auto next = entries_.begin()->second.due;
    for (const auto& [window, entry] : entries_) next = std::min(next, entry.due);
    if (changed_.wait_until(lock, next) == std::cv_status::timeout) FireDue(lock);
  }
}

}  // namespace rt
