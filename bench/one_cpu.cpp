/*
 * Pins the calling thread to the lowest-numbered CPU in its set, then restores the saved set.
 */
#include "bench/one_cpu.h"

namespace bench {

OneCpu::OneCpu() {
  if (sched_getaffinity(0, sizeof previous_, &previous_) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &previous_)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // If this is refused, the destructor changes nothing.
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    return;
  }
}

OneCpu::~OneCpu() {
  if (pinned_) sched_setaffinity(0, sizeof previous_, &previous_);
}

}  // namespace bench
