#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/result/status.h"

namespace rt {

// A value, or the failure that kept it from being made. Made from either one implicitly, so that a
// function returns its value or a failed status as it stands.
template <typename T, typename Kind = Failure, Kind kUsualFailure = Kind::Failed>
class [[nodiscard]] Result {
 public:
  using Failing = BasicStatus<Kind, kUsualFailure>;

  Result(T value) : value_(std::move(value)) {}
  // `failure` must not be done: a result that is done holds a value.
  Result(Failing failure) : status_(std::move(failure)) { assert(!status_.Ok()); }

  bool Ok() const { return status_.Ok(); }
  explicit operator bool() const { return Ok(); }

  // Only when Ok(): a failed result throws std::bad_optional_access.
  T& Value() & { return value_.value(); }
  const T& Value() const& { return value_.value(); }
  T&& Value() && { return std::move(value_).value(); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }

  const Failing& Outcome() const { return status_; }
  const std::string& Error() const { return status_.Error(); }
  Kind GetKind() const { return status_.GetKind(); }

 private:
  std::optional<T> value_;
  Failing status_ = Failing::Done();
};

}  // namespace rt
