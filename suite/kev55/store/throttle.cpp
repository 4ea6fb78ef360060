/*
 * Turns a count of refusals into a wait: by the default policy 10 give 1 second, 12 give 4, and 15
 * or more give 30.
 */
#include "suite/kev55/store/throttle.h"

#include <algorithm>

namespace kev55 {

std::chrono::seconds ThrottleDelay(const ThrottlePolicy& policy, long long refused) {
  constexpr long long kLongest = 30;
  if (!policy.on || refused < policy.refusals) return std::chrono::seconds(0);
  // Capping the exponent keeps the shift in range however large the count.
  const long long doublings = std::min(refused - policy.refusals, 5LL);
  return std::chrono::seconds(std::min(1LL << doublings, kLongest));
}

}  // namespace kev55
