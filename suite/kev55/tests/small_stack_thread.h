#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace kev55::testing {

// The stack that the program gives the threads which call the security functions.
inline constexpr std::size_t kWindowStackBytes = 25000;

// A thread with a window thread's stack, painted with a pattern before it starts so that, once it
// has ended, the deepest byte its body touched shows how much of the stack the body used.
class SmallStackThread {
 public:
  explicit SmallStackThread(std::function<void()> body);
  ~SmallStackThread();
  SmallStackThread(const SmallStackThread&) = delete;
  SmallStackThread& operator=(const SmallStackThread&) = delete;

  bool Started() const { return started_; }
  // Waits for the thread and gives the bytes of stack its body used.
  std::size_t Join();

 private:
  static void* Main(void* self);

  std::function<void()> body_;
  unsigned char* stack_ = nullptr;
  std::size_t stack_size_ = 0;
  const unsigned char* entry_ = nullptr;
  pthread_t thread_{};
  bool started_ = false;
  bool joined_ = false;
};

}  // namespace kev55::testing
