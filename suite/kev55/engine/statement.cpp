/*
 * Binds values in order and steps only when each was accepted and their number fits the statement.
 */
#include "suite/kev55/engine/statement.h"

#include <string>

namespace kev55 {

StatementUse& StatementUse::Bind(std::string_view text) {
  // After a refusal later values are not tried, so the statement keeps the first reason.
  if (!bind_refused_) bind_refused_ = !statement_->Bind(next_parameter_, text);
  ++next_parameter_;
  return *this;
}

StatementUse& StatementUse::Bind(long long number) {
  if (!bind_refused_) bind_refused_ = !statement_->Bind(next_parameter_, number);
  ++next_parameter_;
  return *this;
}

StatementUse& StatementUse::BindBytes(std::string_view bytes) {
  if (!bind_refused_) bind_refused_ = !statement_->BindBytes(next_parameter_, bytes);
  ++next_parameter_;
  return *this;
}

StepResult StatementUse::Step() {
  if (bind_refused_) return StepResult::Failed;
  // next_parameter_ starts at 1: after two binds it is 3, bound is 2, and a statement of three
  // parameters fails here.
  if (const int bound = next_parameter_ - 1; bound != statement_->ParameterCount()) {
    statement_->KeepFailure(
        EngineStatus::Failed(std::to_string(bound) + " values bound to a statement of " +
                             std::to_string(statement_->ParameterCount()) + " parameters"));
    return StepResult::Failed;
  }
  return statement_->Step();
}

}  // namespace kev55
