#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store/store_types.h"
#include "suite/kev55/store/stored_hash.h"

// A login is decided without the password or anything that allows it to be guessed ever leaving
// the workstation: the store keeps, per user, a salt, the Argon2id parameters and two keys, and
// the workstation proves that it knows the password by a proof that only holds for one login
// attempt. The shape is SCRAM's (RFC 5802 with SHA-256 as RFC 7677 has it), with Argon2id in
// place of PBKDF2 as the function that salts the password:
//
//   SaltedPassword  = Argon2id(password, salt, parameters), 32 bytes
//   ClientKey       = HMAC(SaltedPassword, "Client Key")
//   StoredKey       = SHA-256(ClientKey)                      kept by the store
//   ServerKey       = HMAC(SaltedPassword, "Server Key")      kept by the store
//   AuthMessage     = "tobri login" || client nonce || server nonce
//   ClientProof     = ClientKey XOR HMAC(StoredKey, AuthMessage)
//   ServerSignature = HMAC(ServerKey, AuthMessage)
//
// The store checks SHA-256(ClientProof XOR HMAC(StoredKey, AuthMessage)) against StoredKey; the
// workstation checks the store's signature, which only a store that holds ServerKey can make. A
// StoredKey read from the store does not log anyone in, and the server nonce is used once. The
// salted password of a hash string of the earlier format is its Argon2id output itself, so that
// such a store is converted whole, without any password.

namespace kev55 {

inline constexpr std::size_t kLoginKeyBytes = 32;
inline constexpr std::size_t kLoginSaltBytes = 16;
inline constexpr std::size_t kLoginNonceBytes = 32;

using LoginKey = std::array<unsigned char, kLoginKeyBytes>;

// The key as the raw bytes a store keeps.
inline std::string_view BytesOf(const LoginKey& key) {
  return {reinterpret_cast<const char*>(key.data()), key.size()};
}

// What the store keeps of a user's password.
struct LoginKeys {
  std::string salt;  // raw bytes
  HashParameters parameters;
  LoginKey stored_key{};
  LoginKey server_key{};
};

// Argon2id of the password with that salt and those parameters; nullopt when it could not be made
// (out of memory, or parameters the password library refuses).
std::optional<LoginKey> SaltPassword(std::string_view password, std::string_view salt,
                                     const HashParameters& parameters);

// The two keys that a salted password gives.
LoginKeys KeysOf(const LoginKey& salted_password, std::string salt,
                 const HashParameters& parameters);

// New keys for the password, with a salt of its own and the cost's parameters; nullopt when they
// could not be made.
std::optional<LoginKeys> MakeLoginKeys(std::string_view password, HashCost cost);

// The keys of an Argon2id hash string in the form the store wrote before (store/stored_hash.h);
// nullopt for anything else.
std::optional<LoginKeys> KeysOfStoredHash(std::string_view hash);

// Overwrites the salt and both keys, before the keys are let go.
void Wipe(LoginKeys& keys);

// `count` bytes from the system's random source.
std::string RandomBytes(std::size_t count);

std::string AuthMessage(std::string_view client_nonce, std::string_view server_nonce);

// The workstation's side.
LoginKey ClientProof(const LoginKey& salted_password, std::string_view auth_message);
bool ServerSignatureMatches(const LoginKey& salted_password, std::string_view auth_message,
                            std::string_view signature);

// The store's side. A proof of any other length never matches.
bool ProofMatches(const LoginKey& stored_key, std::string_view auth_message,
                  std::string_view proof);
LoginKey ServerSignature(const LoginKey& server_key, std::string_view auth_message);

}  // namespace kev55
