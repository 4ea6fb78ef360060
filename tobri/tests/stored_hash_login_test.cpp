// The program trusts no stored password hash blindly: one outside the store's bounds refuses the
// login as a wrong password does, and one below today's parameters is made again once its user has
// logged in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "suite/kev55/tests/store_fixture.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

// "admin", hashed by libsodium at its smallest cost: 8 KiB and one pass.
constexpr char kEightKiBHashOfAdmin[] =
    "$argon2id$v=19$m=8,t=1,p=1$pEYzM7ww5DNx3Hn6sknzdA$etg43aB4Vt6395ktJHsYAJKc5TdDvxd18BFAxAK3PXA";

std::vector<std::string> UsersToSee(const std::filesystem::path& file) {
  const auto store = kev55::testing::OpenOrFail(file);
  std::vector<kev55::HashFinding> findings;
  if (store) {
    EXPECT_TRUE(store->ListHashFindings(findings).Ok());
  }
  std::vector<std::string> users;
  for (const kev55::HashFinding& finding : findings) users.push_back(finding.user);
  return users;
}

TEST(StoredHashLogin, AHashOutOfBoundsRefusesTheLoginWithTheUsualMessage) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ASSERT_NO_FATAL_FAILURE(
      kev55::testing::SetStoredHash(fixture.StoreFile(), "admin", kEightKiBHashOfAdmin));
  auto& program = fixture.Start(kAdmin, ProgramFixture::Messages::Allowed);
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  const auto messages = program.Display().Messages();
  EXPECT_EQ(fixture.Finish(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text.rfind("El usuario, la contrase\xF1"
                                   "a",
                                   0),
            0u)
      << messages[0].text;
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "security login refused: stored hash out of bounds").size(), 1u);
  EXPECT_EQ(Matching(words, "security password hash").size(), 0u);
}

TEST(StoredHashLogin, ALoginBelowTodaysParametersLeavesItsHashAtTodays) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ASSERT_THAT(UsersToSee(fixture.StoreFile()),
              ::testing::ElementsAre("admin", "clerk", "guest", "hider"));
  auto& program = fixture.Start(kAdmin);
  EXPECT_TRUE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(fixture.Finish(), 0);
  EXPECT_EQ(
      Matching(fixture.TraceWords(), "security password hash renewed at today's parameters").size(),
      1u);
  EXPECT_THAT(UsersToSee(fixture.StoreFile()), ::testing::ElementsAre("clerk", "guest", "hider"));
}

}  // namespace
}  // namespace tobri::testing
