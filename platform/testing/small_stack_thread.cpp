/*
 * Runs a body on a thread with a chosen stack size and keeps the measured stack use for Join.
 */
#include "platform/testing/small_stack_thread.h"

#include <utility>

#include "platform/runtime/core/threads.h"

namespace test_support {

SmallStackThread::SmallStackThread(std::size_t stack_bytes, std::function<void()> body)
    : body_(std::move(body)) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (pthread_attr_setstacksize(&attr, rt::StackSizeFor(stack_bytes)) == 0) {
    // The thread works on this object, so the destructor joins it before the members go.
    started_ = pthread_create(&thread_, &attr, &SmallStackThread::Main, this) == 0;
  }
  pthread_attr_destroy(&attr);
}

SmallStackThread::~SmallStackThread() { Join(); }

StackUse SmallStackThread::Join() {
  // Joins once; later calls return the stored result, and a thread that never started gives the
  // default StackUse.
  if (started_ && !joined_) {
    pthread_join(thread_, nullptr);
    joined_ = true;
  }
  return use_;
}

void* SmallStackThread::Main(void* self) {
  auto* thread = static_cast<SmallStackThread*>(self);
  thread->use_ = MeasureStack(thread->body_);
  return nullptr;
}

}  // namespace test_support
