#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>

// The floors that the runtime's thread benchmarks are measured against: what the C and C++
// libraries do for the same work without the runtime.

namespace bench {

// A thread that answers every ask through a mutex and two condition variables: the least that a
// round trip between two threads that sleep while they wait can cost.
class BareAnswerer {
 public:
  BareAnswerer();
  ~BareAnswerer();
  BareAnswerer(const BareAnswerer&) = delete;
  BareAnswerer& operator=(const BareAnswerer&) = delete;

  // Asks and waits for the answer.
  void RoundTrip();

 private:
  void Answer();

  std::mutex mutex_;
  std::condition_variable asked_;
  std::condition_variable answered_;
  long asks_ = 0;
  long answers_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

// Seconds from just before pthread_create, with a stack of stack_bytes, until the new thread's
// first instruction, waited for awake; the thread is joined afterwards, outside that time. nullopt
// when no thread was made.
std::optional<double> BareThreadStartSeconds(std::size_t stack_bytes);

}  // namespace bench
