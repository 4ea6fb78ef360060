#pragma once

#include <algorithm>
#include <deque>
#include <optional>

namespace qtdisplay {

// What a person changes on screen travels to the window's thread and only comes back in a later
// snapshot; until then the screen is ahead of the snapshots. A snapshot published in between (a
// timer event, say) still carries the old value and must not be drawn over the person's newer one.
//
// So a control redraws a value only when the window changed it: when it differs from the value of
// the control's previous snapshot and is not one of the values the person sent coming back.
template <typename Value>
class EchoFilter {
 public:
  void Sent(const Value& value) { pending_.push_back(value); }

  // True when the screen should show the snapshot's value.
  bool Shows(const Value& value) {
    if (last_ && *last_ == value) return false;
    last_ = value;
    auto it = std::find(pending_.begin(), pending_.end(), value);
    if (it == pending_.end()) {
      pending_.clear();
      return true;
    }
    pending_.erase(pending_.begin(), std::next(it));
    return false;
  }

 private:
  std::optional<Value> last_;
  std::deque<Value> pending_;
};

}  // namespace qtdisplay
