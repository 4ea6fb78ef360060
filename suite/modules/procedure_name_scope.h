#pragma once

#include <string_view>

#include "platform/classlib/error_class.h"

namespace modules {

// Names the procedure to the error manager for as long as the scope lasts, on the calling thread,
// and withdraws the name on every way out. Without an error manager it does nothing.
class ProcedureNameScope {
 public:
  ProcedureNameScope(classlib::ErrorClass* errors, std::string_view procedure) : errors_(errors) {
    if (errors_ != nullptr) errors_->SetProcedureName(procedure);
  }
  ~ProcedureNameScope() {
    if (errors_ != nullptr) errors_->SetProcedureName();
  }
  ProcedureNameScope(const ProcedureNameScope&) = delete;
  ProcedureNameScope& operator=(const ProcedureNameScope&) = delete;

 private:
  classlib::ErrorClass* errors_;
};

}  // namespace modules
