#include <gtest/gtest.h>

#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

// Passwords reach the file only as Argon2id strings; a closed store has folded its write-ahead log
// back into the one file, so that file is everything there is to read.
TEST(Secrets, TheFileHoldsArgon2idHashesAndNoPassword) {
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
  EXPECT_EQ(hashes, 2u);
  EXPECT_EQ(bytes.find(testing::kAdminPassword), std::string::npos);
  EXPECT_EQ(bytes.find(testing::kClerkPassword), std::string::npos);
}

TEST(Secrets, AnInteractiveHashIsMadeAtTheInteractiveCostAndVerifies) {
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
  EXPECT_NE(testing::ReadBytes(file).find("$argon2id$v=19$m=65536,t=2,p=1$"), std::string::npos);
}

}  // namespace
}  // namespace kev55
