/*
 * Gives the store its real clock and sleep, and writes a count of seconds as the UTC text of the
 * trail.
 */
#include "suite/kev55/store/store_clock.h"

#include <time.h>

#include <thread>

namespace kev55 {

StoreClock StoreClock::System() {
  return {
      [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
      },
      [](std::chrono::seconds delay) { std::this_thread::sleep_for(delay); }};
}

std::string TrailTime(std::int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm parts {};
  gmtime_r(&when, &parts);
  char text[32];
  // Second 0 gives 1970-01-01T00:00:00Z, 20 characters; strftime answers 0 when the text does not
  // fit, which makes an empty string.
  const std::size_t length = strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return std::string(text, length);
}

}  // namespace kev55
