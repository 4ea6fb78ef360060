/*
 * Computes both ends of the login proof with libsodium. A password passes through SaltPassword, or
 * an earlier hash string through KeysOfStoredHash, to a salted password, and KeysOf derives from
 * that the keys a store keeps. ClientProof is undone by ProofMatches, and ServerSignature is
 * recomputed by ServerSignatureMatches. Each pair agrees only when both ends build AuthMessage
 * from the same two nonces in the same order.
 */
#include "suite/kev55/store/login_proof.h"

#include <sodium.h>

#include "suite/kev55/store/password_hash.h"

namespace kev55 {
namespace {

constexpr std::string_view kAuthLabel = "tobri login";

std::string_view Bytes(const LoginKey& key) {
  return {reinterpret_cast<const char*>(key.data()), key.size()};
}

LoginKey Hmac(std::string_view key, std::string_view message) {
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                              key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  LoginKey mac{};
  crypto_auth_hmacsha256_final(&state, mac.data());
  // The state is derived from the key, so it is cleared before the stack is used again.
  sodium_memzero(&state, sizeof state);
  return mac;
}

LoginKey Sha256(const LoginKey& data) {
  LoginKey digest{};
  crypto_hash_sha256(digest.data(), data.data(), data.size());
  return digest;
}

LoginKey Xor(const LoginKey& a, const LoginKey& b) {
  LoginKey result{};
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = a[i] ^ b[i];
  return result;
}

LoginKey ClientKey(const LoginKey& salted_password) {
  return Hmac(Bytes(salted_password), "Client Key");
}

// The parts of a hash string that the store wrote before: its salt and its Argon2id output.
bool DecodeBase64(std::string_view text, std::string& out) {
  // Decoded bytes never outnumber the characters, so the text's own length is room enough: 22
  // characters give 16 bytes, and the string is then cut to that length.
  out.assign(text.size(), '\0');
  std::size_t length = 0;
  // With no end pointer passed, the decoder fails unless it has read the whole text, so trailing
  // characters outside the alphabet are refused rather than ignored.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0) {
    return false;
  }
  out.resize(length);
  return true;
}

}  // namespace

std::optional<LoginKey> SaltPassword(std::string_view password, std::string_view salt,
                                     const HashParameters& parameters) {
  // crypto_pwhash takes no salt length and reads exactly crypto_pwhash_SALTBYTES bytes, so a
  // shorter salt would be read past its end.
  if (!SodiumReady() || salt.size() < crypto_pwhash_SALTBYTES) return std::nullopt;
  LoginKey salted{};
  // The library wants the memory in bytes: 65536 KiB becomes 67108864. The value is widened first
  // so that the product is computed in size_t.
  if (crypto_pwhash(salted.data(), salted.size(), password.data(), password.size(),
                    reinterpret_cast<const unsigned char*>(salt.data()), parameters.passes,
                    std::size_t{parameters.memory_kib} * 1024, crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return salted;
}

LoginKeys KeysOf(const LoginKey& salted_password, std::string salt,
                 const HashParameters& parameters) {
  LoginKeys keys;
  keys.salt = std::move(salt);
  keys.parameters = parameters;
  LoginKey client_key = ClientKey(salted_password);
  keys.stored_key = Sha256(client_key);
  keys.server_key = Hmac(Bytes(salted_password), "Server Key");
  // The client key is what a proof is made from, while the stored key is only its digest, so the
  // client key must not outlive this call.
  sodium_memzero(client_key.data(), client_key.size());
  return keys;
}

std::optional<LoginKeys> MakeLoginKeys(std::string_view password, HashCost cost) {
  if (!SodiumReady()) return std::nullopt;
  const HashParameters parameters = ParametersOf(cost);
  std::string salt = RandomBytes(kLoginSaltBytes);
  std::optional<LoginKey> salted = SaltPassword(password, salt, parameters);
  if (!salted) return std::nullopt;
  LoginKeys keys = KeysOf(*salted, std::move(salt), parameters);
  sodium_memzero(salted->data(), salted->size());
  return keys;
}

std::optional<LoginKeys> KeysOfStoredHash(std::string_view hash) {
  const std::optional<HashParameters> parameters = ReadHashParameters(hash);
  if (!parameters || !SodiumReady()) return std::nullopt;
  // "$argon2id$v=19$m=...,t=...,p=...$<salt>$<hash>"
  const std::size_t hash_start = hash.rfind('$');
  const std::size_t salt_start = hash.rfind('$', hash_start - 1);
  std::string salt;
  std::string output;
  // SaltPassword asks Argon2id for kLoginKeyBytes, and the output depends on the length asked for,
  // so a hash of another length could never equal what the workstation computes.
  if (!DecodeBase64(hash.substr(salt_start + 1, hash_start - salt_start - 1), salt) ||
      !DecodeBase64(hash.substr(hash_start + 1), output) || output.size() != kLoginKeyBytes) {
    return std::nullopt;
  }
  LoginKey salted{};
  std::copy(output.begin(), output.end(), salted.begin());
  // This output is the salted password itself, enough to make a proof without knowing the
  // password, so both copies of it are wiped.
  Wipe(output);
  LoginKeys keys = KeysOf(salted, std::move(salt), *parameters);
  sodium_memzero(salted.data(), salted.size());
  return keys;
}

void Wipe(LoginKeys& keys) {
  Wipe(keys.salt);
  sodium_memzero(keys.stored_key.data(), keys.stored_key.size());
  sodium_memzero(keys.server_key.data(), keys.server_key.size());
}

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  randombytes_buf(bytes.data(), bytes.size());
  return bytes;
}

std::string AuthMessage(std::string_view client_nonce, std::string_view server_nonce) {
  std::string message(kAuthLabel);
  message += client_nonce;
  message += server_nonce;
  return message;
}

LoginKey ClientProof(const LoginKey& salted_password, std::string_view auth_message) {
  const LoginKey client_key = ClientKey(salted_password);
  return Xor(client_key, Hmac(Bytes(Sha256(client_key)), auth_message));
}

bool ServerSignatureMatches(const LoginKey& salted_password, std::string_view auth_message,
                            std::string_view signature) {
  const LoginKey server_key = Hmac(Bytes(salted_password), "Server Key");
  const LoginKey expected = ServerSignature(server_key, auth_message);
  // The length is tested first because sodium_memcmp reads expected.size() bytes from both sides;
  // an empty signature therefore fails here. The comparison takes the same time wherever the bytes
  // differ.
  return signature.size() == expected.size() &&
         sodium_memcmp(signature.data(), expected.data(), expected.size()) == 0;
}

bool ProofMatches(const LoginKey& stored_key, std::string_view auth_message,
                  std::string_view proof) {
  // The copy below fills a fixed array of kLoginKeyBytes, which a longer proof would overrun.
  if (proof.size() != kLoginKeyBytes) return false;
  LoginKey given{};
  std::copy(proof.begin(), proof.end(), given.begin());
  // The same XOR that hid the client key uncovers it, as both ends compute the same MAC: a key
  // byte 0x5A under a MAC byte 0x3C travels as 0x66, and 0x66 XOR 0x3C is 0x5A again.
  const LoginKey client_key = Xor(given, Hmac(Bytes(stored_key), auth_message));
  const LoginKey derived = Sha256(client_key);
  return sodium_memcmp(derived.data(), stored_key.data(), derived.size()) == 0;
}

LoginKey ServerSignature(const LoginKey& server_key, std::string_view auth_message) {
  return Hmac(Bytes(server_key), auth_message);
}

}  // namespace kev55
