#include <gtest/gtest.h>
#include <sqlite3.h>

#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

// Passwords reach the file only as login keys (store/login_proof.h): no password and no Argon2id
// string of one, which a guess could be checked against offline as fast as the keys allow. A closed
// store has folded its write-ahead log back into the one file, so that file is everything there is
// to read.
TEST(Secrets, TheFileHoldsLoginKeysAndNoPasswordNorHashString) {
  testing::TempDirectory directory;
  const auto file = directory.Path() / "security.db";
  ASSERT_NO_FATAL_FAILURE(testing::FillSample(file));
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));

  const std::string bytes = testing::ReadBytes(file);
  ASSERT_FALSE(bytes.empty());
  std::size_t hashes = 0;
  for (std::size_t at = bytes.find("$argon2id$v=19$"); at != std::string::npos;
       at = bytes.find("$argon2id$v=19$", at + 1)) {
    ++hashes;
  }
  EXPECT_EQ(hashes, 0u);
  EXPECT_EQ(bytes.find(testing::kAdminPassword), std::string::npos);
  EXPECT_EQ(bytes.find(testing::kClerkPassword), std::string::npos);
  EXPECT_TRUE(testing::OpenOrFail(file)->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM",
                                                     "NOMINA"));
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
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* keys = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT passes, memory_kib, length(salt) FROM login_keys", -1,
                               &keys, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(keys), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(keys, 0), 2);
  EXPECT_EQ(sqlite3_column_int(keys, 1), 65536);
  EXPECT_EQ(sqlite3_column_int(keys, 2), 16);
  EXPECT_EQ(sqlite3_step(keys), SQLITE_DONE) << "one user, one row of keys";
  sqlite3_finalize(keys);
  sqlite3_close(db);
}

}  // namespace
}  // namespace kev55
