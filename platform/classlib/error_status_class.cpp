/*
 * Keeps a thread's procedure names as a capped stack.
 */
#include "platform/classlib/error_status_class.h"

namespace classlib {

ErrorStatusClass& ErrorStatusClass::ForThisThread() {
  thread_local ErrorStatusClass status;
  return status;
}

void ErrorStatusClass::PushProcedureName(std::string_view name) {
  // With 32 names held, the 33rd pushes out the first, so the size never passes kMaxDepth.
  if (names_.size() == kMaxDepth) names_.erase(names_.begin());
  names_.emplace_back(name);
}

void ErrorStatusClass::PopProcedureName() {
  if (!names_.empty()) names_.pop_back();
}

std::string_view ErrorStatusClass::CurrentProcedureName() const {
  // The view is valid until the stack changes.
  return names_.empty() ? std::string_view() : std::string_view(names_.back());
}

}  // namespace classlib
