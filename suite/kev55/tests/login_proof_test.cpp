// The login's proof: what the store keeps of a password, the workstation's proof for one attempt,
// and the store's signature, against an independent computation of the same steps.
#include "suite/kev55/store/login_proof.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "suite/kev55/store/password_hash.h"

namespace kev55 {
namespace {

std::string Hex(std::string_view bytes) {
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                 bytes.size());
  hex.pop_back();
  return hex;
}

std::string Hex(const LoginKey& key) {
  return Hex(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
}

std::string_view Bytes(const LoginKey& key) {
  return {reinterpret_cast<const char*>(key.data()), key.size()};
}

std::string Repeated(unsigned char from) {
  std::string bytes;
  for (int i = 0; i < 32; ++i) bytes += static_cast<char>(from + i % 16);
  return bytes;
}

// The expected values were computed apart from this code, with another language's HMAC and
// SHA-256, from a salted password of the bytes 0 to 31 and fixed nonces: the store's functions on
// a server compute the same steps, so that a slip in either shows here.
TEST(LoginProof, EachStepGivesWhatAnIndependentComputationGives) {
  LoginKey salted{};
  for (std::size_t i = 0; i < salted.size(); ++i) salted[i] = static_cast<unsigned char>(i);
  const LoginKeys keys = KeysOf(salted, std::string(16, 's'), ParametersOf(HashCost::TestOnly));
  EXPECT_EQ(Hex(keys.stored_key),
            "e9cb7d524d0a37b9f58df5da526819cc1df9c66a3cffee4f4cf2502654f2a6c0");
  EXPECT_EQ(Hex(keys.server_key),
            "d1905aa193a45c4f683bbbfa07d3bd2dcb180db624f2b2db739df1b3cd72e01a");
  const std::string auth = AuthMessage(Repeated(0xA0), Repeated(0x50));
  EXPECT_EQ(Hex(ClientProof(salted, auth)),
            "df1f7246d9428047db232678de76580f47833edf4a51736d3d33ce3464d131b2");
  EXPECT_EQ(Hex(ServerSignature(keys.server_key, auth)),
            "3b9d23cedb24472097b47551b2c171e08efd141ccc612ddf78774512258f68b6");
}

TEST(LoginProof, HoldsOnlyForThePasswordAndTheAttemptItWasMadeFor) {
  const std::optional<LoginKeys> keys = MakeLoginKeys("correct horse", HashCost::TestOnly);
  ASSERT_TRUE(keys.has_value());
  EXPECT_EQ(keys->salt.size(), kLoginSaltBytes);
  const std::string auth =
      AuthMessage(RandomBytes(kLoginNonceBytes), RandomBytes(kLoginNonceBytes));
  const std::optional<LoginKey> right = SaltPassword("correct horse", keys->salt, keys->parameters);
  const std::optional<LoginKey> wrong = SaltPassword("correct horsE", keys->salt, keys->parameters);
  ASSERT_TRUE(right && wrong);

  EXPECT_TRUE(ProofMatches(keys->stored_key, auth, Bytes(ClientProof(*right, auth))));
  EXPECT_FALSE(ProofMatches(keys->stored_key, auth, Bytes(ClientProof(*wrong, auth))));
  const std::string another_attempt =
      AuthMessage(RandomBytes(kLoginNonceBytes), RandomBytes(kLoginNonceBytes));
  EXPECT_FALSE(ProofMatches(keys->stored_key, another_attempt, Bytes(ClientProof(*right, auth))));
  // The stored key itself, or a proof cut short, is no proof.
  EXPECT_FALSE(ProofMatches(keys->stored_key, auth, Bytes(keys->stored_key)));
  EXPECT_FALSE(
      ProofMatches(keys->stored_key, auth, Bytes(ClientProof(*right, auth)).substr(0, 31)));
}

TEST(LoginProof, TheSignatureShowsTheStoreHoldsTheServerKey) {
  const std::optional<LoginKeys> keys = MakeLoginKeys("correct horse", HashCost::TestOnly);
  ASSERT_TRUE(keys.has_value());
  const std::optional<LoginKey> salted =
      SaltPassword("correct horse", keys->salt, keys->parameters);
  ASSERT_TRUE(salted.has_value());
  const std::string auth =
      AuthMessage(RandomBytes(kLoginNonceBytes), RandomBytes(kLoginNonceBytes));
  EXPECT_TRUE(
      ServerSignatureMatches(*salted, auth, Bytes(ServerSignature(keys->server_key, auth))));
  // A stand-in that knows only what a workstation may learn cannot sign.
  EXPECT_FALSE(
      ServerSignatureMatches(*salted, auth, Bytes(ServerSignature(keys->stored_key, auth))));
  EXPECT_FALSE(ServerSignatureMatches(*salted, auth, ""));
}

// A store of the earlier format keeps Argon2id strings; their output is the salted password, so
// that converting them needs no password and logs the same password in afterwards.
TEST(LoginProof, AHashStringOfTheEarlierFormatGivesThePasswordsOwnKeys) {
  const std::optional<std::string> hash = HashPassword("correct horse", HashCost::TestOnly);
  ASSERT_TRUE(hash.has_value());
  const std::optional<LoginKeys> converted = KeysOfStoredHash(*hash);
  ASSERT_TRUE(converted.has_value());
  EXPECT_EQ(converted->parameters, ParametersOf(HashCost::TestOnly));
  const std::optional<LoginKey> salted =
      SaltPassword("correct horse", converted->salt, converted->parameters);
  ASSERT_TRUE(salted.has_value());
  const LoginKeys direct = KeysOf(*salted, converted->salt, converted->parameters);
  EXPECT_EQ(direct.stored_key, converted->stored_key);
  EXPECT_EQ(direct.server_key, converted->server_key);

  EXPECT_FALSE(KeysOfStoredHash("$argon2i$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaA"));
  EXPECT_FALSE(KeysOfStoredHash(""));
}

}  // namespace
}  // namespace kev55
