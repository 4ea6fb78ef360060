// The floor of the menu's start with a real store: a whole process that does nothing but the
// login's password check, libsodium's Argon2id of the password with one user's salt and
// parameters and the stored key it must give (suite/kev55/store/login_proof.h), and ends.
// measure.sh hands it what the store holds for the user it logs in as, so that both pay the same
// cost.
//
//   menu_hash_alone <salt hex> <passes> <memory KiB> <stored key hex> <password>
//       exit 0 when the password gives the stored key, 1 when not
#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Bytes(const char* hex) {
  std::string bytes(std::strlen(hex) / 2, '\0');
  std::size_t length = 0;
  if (sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), hex,
                     std::strlen(hex), nullptr, &length, nullptr) != 0) {
    return {};
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: menu_hash_alone <salt hex> <passes> <memory KiB> <stored key hex> "
                 "<password>\n");
    return 2;
  }
  if (sodium_init() < 0) {
    std::fprintf(stderr, "menu_hash_alone: the password library cannot start\n");
    return 2;
  }
  const std::string salt = Bytes(argv[1]);
  const std::string stored_key = Bytes(argv[4]);
  if (salt.size() < crypto_pwhash_SALTBYTES || stored_key.size() != crypto_hash_sha256_BYTES) {
    std::fprintf(stderr, "menu_hash_alone: a salt of 16 bytes and a key of 32 are needed\n");
    return 2;
  }
  unsigned char salted[32];
  if (crypto_pwhash(salted, sizeof salted, argv[5], std::strlen(argv[5]),
                    reinterpret_cast<const unsigned char*>(salt.data()),
                    std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10) * 1024,
                    crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return 1;
  }
  unsigned char client_key[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, salted, sizeof salted);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>("Client Key"), 10);
  crypto_auth_hmacsha256_final(&state, client_key);
  unsigned char derived[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(derived, client_key, sizeof client_key);
  return sodium_memcmp(derived, stored_key.data(), sizeof derived) == 0 ? 0 : 1;
}
