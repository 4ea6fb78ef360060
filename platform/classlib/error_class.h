#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/classlib/error_status_class.h"

namespace classlib {

// Keeps the current procedure name of every thread, each in that thread's own ErrorStatusClass, so
// that threads never share state here and may call at the same time without a lock.
class ErrorClass {
 public:
  // Binds the calling thread, the program's main thread, to `main_thread_status`, which must
  // outlive every later call on that thread; every other thread uses
  // ErrorStatusClass::ForThisThread(). Call it before other threads use this object (starting them
  // orders the write before their reads).
  void Init(ErrorStatusClass& main_thread_status);

  void SetProcedureName(std::string_view name);
  // Withdraws the calling thread's current name: the enclosing one is current again, or none.
  void SetProcedureName();
  // The calling thread's current name, empty when it has none.
  std::string GetProcedureName() const;

 private:
  ErrorStatusClass& StatusOfThisThread() const;

  ErrorStatusClass* main_thread_status_ = nullptr;
  // The main thread's serial number, which no other thread of the process ever gets. An OS thread
  // id will not do: a later thread gets the id of one that has ended, and would reach its status.
  std::uint64_t main_thread_ = 0;
};

}  // namespace classlib
