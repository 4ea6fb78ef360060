// The floor of the menu's start with a real store: a whole process that does nothing but the
// login's password check, libsodium's Argon2id verification of one stored hash, and ends.
// measure.sh hands it the hash the store holds for the user it logs in as, so that both pay the
// same cost.
//
//   menu_hash_alone <hash> <password>      exit 0 when the password matches the hash, 1 when not
#include <sodium.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: menu_hash_alone <hash> <password>\n");
    return 2;
  }
  if (sodium_init() < 0) {
    std::fprintf(stderr, "menu_hash_alone: the password library cannot start\n");
    return 2;
  }
  return crypto_pwhash_str_verify(argv[1], argv[2], std::strlen(argv[2])) == 0 ? 0 : 1;
}
