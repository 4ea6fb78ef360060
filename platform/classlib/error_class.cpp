/*
 * Sends each call to the status object of the calling thread: the one bound by Init on the main
 * thread, the thread's own elsewhere.
 */
#include "platform/classlib/error_class.h"

#include <atomic>

namespace classlib {
namespace {

// Counts from 1, so 0 names no thread.
std::uint64_t ThisThreadSerial() {
  // Relaxed order is enough, since only the uniqueness of the numbers matters.
  static std::atomic<std::uint64_t> next_serial{1};
  thread_local const std::uint64_t serial = next_serial.fetch_add(1, std::memory_order_relaxed);
  return serial;
}

}  // namespace

void ErrorClass::Init(ErrorStatusClass& main_thread_status) {
  main_thread_status_ = &main_thread_status;
  main_thread_ = ThisThreadSerial();
}

void ErrorClass::SetProcedureName(std::string_view name) {
  StatusOfThisThread().PushProcedureName(name);
}

void ErrorClass::SetProcedureName() { StatusOfThisThread().PopProcedureName(); }

std::string ErrorClass::GetProcedureName() const {
  return std::string(StatusOfThisThread().CurrentProcedureName());
}

ErrorStatusClass& ErrorClass::StatusOfThisThread() const {
  // Until Init has run, the main thread too uses its own ForThisThread object.
  if (main_thread_status_ != nullptr && ThisThreadSerial() == main_thread_) {
    return *main_thread_status_;
  }
  return ErrorStatusClass::ForThisThread();
}

}  // namespace classlib
