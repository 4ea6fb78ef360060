#include "platform/classlib/error_class.h"

namespace classlib {

void ErrorClass::Init(ErrorStatusClass& main_thread_status) {
  main_thread_status_ = &main_thread_status;
  main_thread_ = std::this_thread::get_id();
}

void ErrorClass::SetProcedureName(std::string_view name) { StatusOfThisThread().PushProcedureName(name); }

void ErrorClass::SetProcedureName() { StatusOfThisThread().PopProcedureName(); }

std::string ErrorClass::GetProcedureName() const {
  return std::string(StatusOfThisThread().CurrentProcedureName());
}

ErrorStatusClass& ErrorClass::StatusOfThisThread() const {
  if (main_thread_status_ != nullptr && std::this_thread::get_id() == main_thread_) {
    return *main_thread_status_;
  }
  return ErrorStatusClass::ForThisThread();
}

}  // namespace classlib
