#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kev55 {

// The time the store writes and the wait the throttle takes: the system's clock and a sleep,
// unless a test gives its own.
struct StoreClock {
  std::function<std::int64_t()> now;  // seconds since 1970, UTC
  std::function<void(std::chrono::seconds)> wait;

  static StoreClock System();
};

// The clock's time as the trail writes it.
std::string TrailTime(std::int64_t seconds);

}  // namespace kev55
