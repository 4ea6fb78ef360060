#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/runtime/core/input.h"

namespace rt {

class ThreadContext;

// Window timers, with periods in hundredths of a second. A due timer queues one timer tick on its
// window's thread; ticks that fall due while one is still pending are merged into it. With a manual
// clock time moves only by Advance, so tests never sleep.
class Timers {
 public:
  explicit Timers(bool manual_clock);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // A period of 0 switches the window's timer off.
  void Set(WindowId window, std::shared_ptr<ThreadContext> thread, int hundredths);
  void Advance(int hundredths);

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::shared_ptr<ThreadContext> thread;
    Clock::duration period;
    Clock::time_point due;
  };
  Clock::time_point Now() const;
  void FireDue(std::unique_lock<std::mutex>& lock);
  void Loop();

  const bool manual_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<WindowId, Entry> entries_;
  Clock::time_point manual_now_{};
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace rt
