#pragma once

#include <sched.h>

// Keeps the calling thread on one CPU for as long as it lives, and every thread it starts
// meanwhile, since a new thread inherits its creator's CPU set. Both sides of a cross-thread
// exchange then share that CPU, so the exchange costs its switches between threads, not the wake-up
// of an idle CPU.

namespace bench {

class OneCpu {
 public:
  // The first CPU that the thread may run on: with `taskset -c N`, that is N.
  OneCpu();
  ~OneCpu();
  OneCpu(const OneCpu&) = delete;
  OneCpu& operator=(const OneCpu&) = delete;

  bool Pinned() const { return pinned_; }

 private:
  cpu_set_t previous_{};
  bool pinned_ = false;
};

}  // namespace bench
