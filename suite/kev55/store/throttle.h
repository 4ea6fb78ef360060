#pragma once

#include <chrono>

namespace kev55 {

// After `refusals` refused logins for one user name within `window_seconds`, each further login
// for that name waits before it is checked: 1 second, doubling with each refusal, at most 30.
struct ThrottlePolicy {
  bool on = true;
  long long refusals = 10;
  long long window_seconds = 15 * 60;

  friend bool operator==(const ThrottlePolicy&, const ThrottlePolicy&) = default;
};

// The wait before a login checked after `refused` refusals within the policy's window; zero when
// the throttle is off or the name has not reached its count.
std::chrono::seconds ThrottleDelay(const ThrottlePolicy& policy, long long refused);

}  // namespace kev55
