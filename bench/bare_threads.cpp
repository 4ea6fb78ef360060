/*
 * Measures two costs of plain threads: a question and answer between two sleeping threads, and the
 * start of one thread. The round trip pairs asks with answers by counters under one mutex; the
 * start gets its time from the new thread through an atomic.
 */
#include "bench/bare_threads.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace bench {

// thread_ is declared last, so the mutex, conditions and counters that Answer uses exist before it
// runs.
BareAnswerer::BareAnswerer() : thread_([this] { Answer(); }) {}

BareAnswerer::~BareAnswerer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_one();
  thread_.join();
}

void BareAnswerer::RoundTrip() {
  std::unique_lock lock(mutex_);
  const long asked = ++asks_;
  lock.unlock();
  asked_.notify_one();
  lock.lock();
  // Needs one caller at a time: with two asks pending, Answer goes from 0 straight to 2, and a
  // wait for exactly 1 would not end.
  answered_.wait(lock, [&] { return answers_ == asked; });
}

void BareAnswerer::Answer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    asked_.wait(lock, [&] { return stopping_ || answers_ < asks_; });
    if (stopping_) return;
    answers_ = asks_;
    // Unlocked before notifying, so that the woken asker does not run straight into a held mutex.
    lock.unlock();
    answered_.notify_one();
    lock.lock();
  }
}

namespace {

using Clock = std::chrono::steady_clock;

void* NoteEntry(void* entered) {
  static_cast<std::atomic<Clock::rep>*>(entered)->store(Clock::now().time_since_epoch().count(),
                                                        std::memory_order_release);
  return nullptr;
}

}  // namespace

std::optional<double> BareThreadStartSeconds(std::size_t stack_bytes) {
  // Zero means not entered yet; the waiting loop below spins until NoteEntry stores a time.
  std::atomic<Clock::rep> entered{0};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, stack_bytes);
  const Clock::time_point begin = Clock::now();
  pthread_t thread;
  const int failed = pthread_create(&thread, &attr, &NoteEntry, &entered);
  pthread_attr_destroy(&attr);
  if (failed != 0) return std::nullopt;
  // Waited for as the runtime benchmarks wait for a started window: awake, yielding its CPU.
  while (entered.load(std::memory_order_acquire) == 0) std::this_thread::yield();
  pthread_join(thread, nullptr);
  const Clock::time_point entry{Clock::duration(entered.load(std::memory_order_acquire))};
  return std::chrono::duration<double>(entry - begin).count();
}

}  // namespace bench
