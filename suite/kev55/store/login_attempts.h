#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store/store_types.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// A user's login keys as the store's check of a proof reads them (store/login_proof.h).
struct KeysToCheck {
  std::string salt;
  HashParameters parameters;
  std::string stored_key;
};

// What the login query found for a user at the challenge, copied out so that the store's lock is
// not held while the workstation salts the password.
struct LoginRow {
  bool has_keys = false;
  KeysToCheck keys;
  std::string server_key;
  HashStanding standing = HashStanding::OutOfBounds;
  std::string group;
  bool company_allowed = false;
  bool values_sound = false;
  LoginValues values;
};

// A login between its two steps on the store's own side (store/local_login.cpp).
struct LoginAttempt {
  std::string user;  // as given, for the trail
  std::string company;
  std::string application;
  std::string group;
  bool found = false;
  LoginRow row;
  std::int64_t began = 0;
  std::int64_t not_before = 0;
};

// The attempts a store began, each kept by its nonce until its proof comes, and forgotten when the
// proof has not come within the time a server gives it. Safe to use from any thread.
class LoginAttempts {
 public:
  static constexpr std::int64_t kSeconds = 300;

  void Keep(std::string nonce, LoginAttempt attempt);
  // The attempt begun with that nonce, taken so that it is used once; nullopt for a nonce the
  // store did not give or has forgotten.
  std::optional<LoginAttempt> Take(std::string_view nonce);

 private:
  std::mutex mutex_;
  std::map<std::string, LoginAttempt, std::less<>> by_nonce_;
};

}  // namespace kev55
