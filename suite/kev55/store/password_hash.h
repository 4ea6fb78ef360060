#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store/store_types.h"

namespace kev55 {

// False when libsodium cannot start; it is then never used. Safe to call from any thread.
bool SodiumReady();

// An Argon2id hash string of the password, salted at random; nullopt when the hash could not be
// made (out of memory).
std::optional<std::string> HashPassword(std::string_view password, HashCost cost);

// True when the hash is inside the store's bounds (store/stored_hash.h) and the password matches
// it. Anything else in the store's hash column (another scheme, a damaged value, a cost out of
// bounds) never matches, and is never handed to the password library.
bool PasswordMatches(const std::string& hash, std::string_view password);

// A hash that no password is known to match, at today's parameters: a login that names an unknown
// user, or a user whose hash is out of bounds, is checked against it, so that every refusal costs
// the same time and the time does not tell which users exist.
const std::string& DecoyHash();

// Overwrites the text's bytes, all of its capacity, before it is freed.
void Wipe(std::string& text);

}  // namespace kev55
