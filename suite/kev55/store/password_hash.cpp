/*
 * Makes and checks Argon2id hash strings, starting libsodium on first need, and supplies the decoy
 * hash and the wiping of texts.
 */
#include "suite/kev55/store/password_hash.h"

#include <sodium.h>

#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

bool SodiumReady() {
  // sodium_init gives 1 when already started and a negative value on failure; the static runs it
  // once, even when threads arrive together.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::optional<std::string> HashPassword(std::string_view password, HashCost cost) {
  if (!SodiumReady()) return std::nullopt;
  const HashParameters parameters = ParametersOf(cost);
  const std::size_t memlimit = std::size_t{parameters.memory_kib} * 1024;
  std::string hash(crypto_pwhash_STRBYTES, '\0');
  if (crypto_pwhash_str_alg(hash.data(), password.data(), password.size(), parameters.passes,
                            memlimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  // The library fills the rest of the buffer with zeros, so the string ends at the first.
  hash.resize(hash.find('\0'));
  return hash;
}

bool PasswordMatches(const std::string& hash, std::string_view password) {
  if (!SodiumReady()) return false;
  if (JudgeStoredHash(hash).standing == HashStanding::OutOfBounds) return false;
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string& DecoyHash() {
  static const std::string decoy =
      "$argon2id$v=19$m=65536,t=2,p=1$uVusjFxUBRc8cm1ke49vTg$"
      "/uNoKNXS/zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w";
  return decoy;
}

void Wipe(std::string& text) {
  // Growing to the capacity reallocates nothing and brings bytes left beyond the current size
  // within reach.
  text.resize(text.capacity());
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace kev55
