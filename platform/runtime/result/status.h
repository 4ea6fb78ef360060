#pragma once

#include <string>
#include <utility>

namespace rt {

// The outcome of an operation that can fail: done, or a failure with the reason in words and its
// kind, so that a caller can act on the kind and show or trace the words. `Kind` is an enumeration
// whose zero value means "no failure"; `kUsualFailure` is the kind of a failure whose maker names
// none.
template <typename Kind, Kind kUsualFailure = Kind::Failed>
class [[nodiscard]] BasicStatus {
 public:
  static BasicStatus Done() { return BasicStatus(); }
  static BasicStatus Failed(std::string why, Kind kind = kUsualFailure) {
    BasicStatus status;
    status.error_ = std::move(why);
    status.kind_ = kind == Kind{} ? kUsualFailure : kind;
    return status;
  }

  bool Ok() const { return kind_ == Kind{}; }
  // Empty when it is done.
  const std::string& Error() const { return error_; }
  Kind GetKind() const { return kind_; }

 private:
  std::string error_;
  Kind kind_{};
};

// The kinds of failure of an operation that tells no kinds apart.
enum class Failure { None, Failed };

using Status = BasicStatus<Failure>;

}  // namespace rt
