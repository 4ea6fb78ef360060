#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>

#include "platform/runtime/text/fixed_text.h"

namespace qx55 {

// A fixed text that several threads write and read: each write and each read takes the whole value
// under a lock, so no reader ever sees half of a write.
template <std::size_t N>
class SharedText {
 public:
  void Set(std::string_view text) {
    std::lock_guard lock(mutex_);
    value_.Set(text);
  }
  rt::FixedText<N> Get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  // One character, by 1-based position; a blank outside the text.
  char At(std::size_t position) const {
    std::lock_guard lock(mutex_);
    return value_.At(position);
  }
  void SetAt(std::size_t position, char flag) {
    std::lock_guard lock(mutex_);
    value_.SetAt(position, flag);
  }

 private:
  mutable std::mutex mutex_;
  rt::FixedText<N> value_;
};

}  // namespace qx55
