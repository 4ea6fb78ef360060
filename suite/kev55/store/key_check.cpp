#include "suite/kev55/store/key_check.h"

#include <sodium.h>

#include <optional>

#include "suite/kev55/store/login_proof.h"

namespace kev55 {

bool PasswordGivesKeys(std::string_view password, const KeysToCheck& keys) {
  std::optional<LoginKey> salted = SaltPassword(password, keys.salt, keys.parameters);
  if (!salted) return false;
  LoginKeys made = KeysOf(*salted, {}, keys.parameters);
  sodium_memzero(salted->data(), salted->size());
  const bool same =
      keys.stored_key.size() == made.stored_key.size() &&
      sodium_memcmp(keys.stored_key.data(), made.stored_key.data(), made.stored_key.size()) == 0;
  Wipe(made);
  return same;
}

// A SHA-256 digest of all zero bytes is one no client key is known to have.
const KeysToCheck& DecoyKeys() {
  static const KeysToCheck decoy{std::string(kLoginSaltBytes, '\x5c'),
                                 ParametersOf(HashCost::Interactive),
                                 std::string(kLoginKeyBytes, '\0')};
  return decoy;
}

}  // namespace kev55
