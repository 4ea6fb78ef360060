/*
 * Measures how much stack a function uses: the constructor paints a block of memory and runs the
 * function on it as a thread's stack, and Join, after the thread's end, looks for the first byte
 * whose paint is gone.
 */
#include "suite/kev55/tests/small_stack_thread.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/runtime/core/threads.h"

namespace kev55::testing {
namespace {

constexpr unsigned char kPaint = 0xA7;

}  // namespace

SmallStackThread::SmallStackThread(std::function<void()> body) : body_(std::move(body)) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  stack_size_ = rt::StackSizeFor(kWindowStackBytes);
  stack_ = static_cast<unsigned char*>(std::aligned_alloc(page, stack_size_));
  if (stack_ == nullptr) return;
  std::memset(stack_, kPaint, stack_size_);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack_, stack_size_);
  started_ = pthread_create(&thread_, &attr, &SmallStackThread::Main, this) == 0;
  pthread_attr_destroy(&attr);
}

SmallStackThread::~SmallStackThread() {
  // The thread runs on this memory, so it must have ended before the memory is freed.
  Join();
  std::free(stack_);
}

std::size_t SmallStackThread::Join() {
  if (!started_ || joined_) return 0;
  pthread_join(thread_, nullptr);
  joined_ = true;
  // The stack grows down, so the scan starts at its far end: with entry_ at offset 24000 and paint
  // intact up to offset 20000, the body used 4000 bytes.
  std::size_t untouched = 0;
  while (untouched < stack_size_ && stack_[untouched] == kPaint) ++untouched;
  const unsigned char* deepest = stack_ + untouched;
  return deepest < entry_ ? static_cast<std::size_t>(entry_ - deepest) : 0;
}

void* SmallStackThread::Main(void* self) {
  auto* thread = static_cast<SmallStackThread*>(self);
  thread->entry_ = static_cast<const unsigned char*>(__builtin_frame_address(0));
  thread->body_();
  return nullptr;
}

}  // namespace kev55::testing
