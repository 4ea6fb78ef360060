/*
 * Passes snapshots on, first storing the time of one from a thread other than 1 while opened_ is
 * still zero.
 */
#include "bench/opening_clock.h"

#include "platform/runtime/core/threads.h"

namespace bench {

void OpeningClock::Publish(rt::SnapshotPtr snapshot) {
  if (rt::ThisThread() != 1) {
    Clock::rep none = 0;
    opened_.compare_exchange_strong(none, Clock::now().time_since_epoch().count(),
                                    std::memory_order_acq_rel);
  }
  shown_.Publish(std::move(snapshot));
}

}  // namespace bench
