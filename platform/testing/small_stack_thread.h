#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

#include "platform/testing/stack_meter.h"

namespace test_support {

// A thread with the stack the runtime gives a procedure that asks for `stack_bytes`, whose body
// runs through the stack meter, for code that must fit a window thread's stack but is called
// without a window.
class SmallStackThread {
 public:
  SmallStackThread(std::size_t stack_bytes, std::function<void()> body);
  ~SmallStackThread();
  SmallStackThread(const SmallStackThread&) = delete;
  SmallStackThread& operator=(const SmallStackThread&) = delete;

  bool Started() const { return started_; }
  // Waits for the thread and gives the stack its body used.
  StackUse Join();

 private:
  static void* Main(void* self);

  std::function<void()> body_;
  StackUse use_;
  pthread_t thread_{};
  bool started_ = false;
  bool joined_ = false;
};

}  // namespace test_support
