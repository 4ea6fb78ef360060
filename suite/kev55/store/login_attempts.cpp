/*
 * Holds begun logins in a map behind one mutex: Keep files an attempt under its nonce, Take
 * removes it.
 */
#include "suite/kev55/store/login_attempts.h"

namespace kev55 {

void LoginAttempts::Keep(std::string nonce, LoginAttempt attempt) {
  std::lock_guard lock(mutex_);
  const std::int64_t now = attempt.began;
  // With the new attempt begun at 1000, one begun at 699 goes and one at 700 stays.
  std::erase_if(by_nonce_, [&](const auto& kept) { return kept.second.began + kSeconds < now; });
  by_nonce_.insert_or_assign(std::move(nonce), std::move(attempt));
}

std::optional<LoginAttempt> LoginAttempts::Take(std::string_view nonce) {
  std::lock_guard lock(mutex_);
  const auto found = by_nonce_.find(nonce);
  if (found == by_nonce_.end()) return std::nullopt;
  std::optional<LoginAttempt> taken = std::move(found->second);
  by_nonce_.erase(found);
  return taken;
}

}  // namespace kev55
