#pragma once

#include <string>
#include <string_view>

#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// A user's login keys as a login reads them (store/login_proof.h): what the store's own check of a
// password needs, the server key left out.
struct KeysToCheck {
  std::string salt;
  HashParameters parameters;
  std::string stored_key;
};

// True when the password, salted with the keys' salt and parameters, gives their stored key. The
// keys must be inside the bounds (JudgeLoginKeys); the comparison takes the same time whatever the
// bytes, and the salted password is wiped.
bool PasswordGivesKeys(std::string_view password, const KeysToCheck& keys);

// Keys that no password gives, at today's parameters: a login that names an unknown user, or one
// whose keys are missing or out of bounds, is checked against them, so that every refusal costs
// the time of any other and the time does not tell which users exist.
const KeysToCheck& DecoyKeys();

}  // namespace kev55
