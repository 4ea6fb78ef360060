#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

// A user's login keys as the file holds them.
struct StoredKeys {
  std::string salt;
  HashParameters parameters;
  std::string stored_key;
  std::string server_key;
};

std::string BlobOf(sqlite3_stmt* row, int column) {
  return std::string(static_cast<const char*>(sqlite3_column_blob(row, column)),
                     static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

std::optional<StoredKeys> KeysIn(const std::filesystem::path& file, const char* user) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* row = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db,
                               "SELECT salt, passes, memory_kib, stored_key, server_key"
                               " FROM login_keys WHERE user_name = ?1",
                               -1, &row, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(row, 1, user, -1, SQLITE_TRANSIENT);
  std::optional<StoredKeys> keys;
  if (sqlite3_step(row) == SQLITE_ROW) {
    keys = StoredKeys{BlobOf(row, 0),
                      {static_cast<std::uint32_t>(sqlite3_column_int64(row, 2)),
                       static_cast<std::uint32_t>(sqlite3_column_int64(row, 1)), 1},
                      BlobOf(row, 3),
                      BlobOf(row, 4)};
  }
  sqlite3_finalize(row);
  sqlite3_close(db);
  return keys;
}

// Passwords reach the file only as login keys, from which the password cannot be told without an
// Argon2id per guess: no password, no hash string, and neither the salted password nor the client
// key that a login's proof is made of. A closed store has folded its write-ahead log back into the
// one file, so that file is everything there is to read.
TEST(Secrets, TheFileHoldsLoginKeysAndNoPasswordNorWhatWouldLogIn) {
  testing::TempDirectory directory;
  const auto file = directory.Path() / "security.db";
  ASSERT_NO_FATAL_FAILURE(testing::FillSample(file));
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));

  const std::string bytes = testing::ReadBytes(file);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("$argon2id$"), std::string::npos);
  for (const auto& [user, password] :
       {std::pair{"admin", testing::kAdminPassword}, std::pair{"clerk", testing::kClerkPassword}}) {
    EXPECT_EQ(bytes.find(password), std::string::npos) << user;
    const std::optional<StoredKeys> keys = KeysIn(file, user);
    ASSERT_TRUE(keys) << user;
    EXPECT_EQ(keys->salt.size(), kLoginSaltBytes);
    EXPECT_NE(bytes.find(keys->stored_key), std::string::npos) << "the keys are the file's";
    const std::optional<LoginKey> salted = SaltPassword(password, keys->salt, keys->parameters);
    ASSERT_TRUE(salted);
    const LoginKeys made = KeysOf(*salted, keys->salt, keys->parameters);
    EXPECT_EQ(std::string(BytesOf(made.stored_key)), keys->stored_key) << user;
    EXPECT_EQ(std::string(BytesOf(made.server_key)), keys->server_key) << user;
    EXPECT_EQ(bytes.find(std::string(BytesOf(*salted))), std::string::npos) << user;
  }
}

TEST(Secrets, InteractiveKeysAreMadeAtTheInteractiveCostAndVerify) {
  testing::TempDirectory directory;
  const auto file = directory.Path() / "security.db";
  auto store = SecurityStore::Create(file).Value();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->AddCompany({"01", "C", "1", "", ""}).Ok());
  ASSERT_TRUE(store->AddUser({"ana", "ADM"}, "Contraseña", HashCost::Interactive).Ok());
  ASSERT_TRUE(store->AllowCompany("ana", "01").Ok());
  EXPECT_TRUE(store->VerifyLogin("ana", "Contraseña", "01", "ADM", "NOMINA"));
  EXPECT_FALSE(store->VerifyLogin("ana", "contraseña", "01", "ADM", "NOMINA"));
  store.reset();
  const std::optional<StoredKeys> keys = KeysIn(file, "ana");
  ASSERT_TRUE(keys);
  EXPECT_EQ(keys->parameters, (HashParameters{65536, 2, 1}));
}

}  // namespace
}  // namespace kev55
