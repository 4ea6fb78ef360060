#pragma once

#include <atomic>
#include <chrono>

#include "platform/runtime/core/display.h"

// A display that passes everything to another one and notes when a window of a started thread first
// publishes: Window::Open publishes right after it traces "window open".

namespace bench {

class OpeningClock final : public rt::Display {
 public:
  using Clock = std::chrono::steady_clock;

  explicit OpeningClock(rt::Display& shown) : shown_(shown) {}

  // Forgets the last opening noted, so that the next publication of a started thread is noted.
  void Arm() { opened_.store(0, std::memory_order_release); }
  // The time of the first publication since Arm; the epoch when there was none.
  Clock::time_point Opened() const {
    return Clock::time_point(Clock::duration(opened_.load(std::memory_order_acquire)));
  }

  void Publish(rt::SnapshotPtr snapshot) override;
  void Closed(rt::WindowId window) override { shown_.Closed(window); }
  unsigned AskMessage(const rt::MessageRequest& request) override {
    return shown_.AskMessage(request);
  }
  void PerformStandardAction(rt::WindowId frame, rt::StandardAction action) override {
    shown_.PerformStandardAction(frame, action);
  }

 private:
  rt::Display& shown_;
  std::atomic<Clock::rep> opened_{0};
};

}  // namespace bench
