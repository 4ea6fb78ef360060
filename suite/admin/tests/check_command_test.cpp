/*
 * Runs the check command on stores made directly through SecurityStore, which lets a test choose
 * the cost of each user's hash; values the store would not write are put in afterwards. Users in
 * need of a new hash are listed on standard output and counted on standard error. Exit code 1
 * stands both for such users and for a damaged store, but a damaged one prints no table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using testing::RunAdmin;

class CheckCommandTest : public ::testing::Test {
 protected:
  // A store whose users' hashes are made at the costs, by the store itself.
  void MakeStore(const std::vector<std::pair<const char*, kev55::HashCost>>& users) {
    // The store is closed when this function returns, before the tool opens it. Callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE, because a failed ASSERT here leaves only this function.
    kev55::OpenedStore created = kev55::SecurityStore::Create(store_);
    ASSERT_TRUE(created.Ok()) << created.Error();
    for (const auto& [name, cost] : users) {
      ASSERT_TRUE(created.Value()->AddUser({name, "ADM"}, "clave", cost).Ok());
    }
  }

  testing::RunResult Check() const { return RunAdmin({"check", store_}, "", directory_.Path()); }

  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  std::string store_ = (directory_.Path() / "security.db").string();
};

TEST_F(CheckCommandTest, ListsTheUsersWhoseHashesNeedALookAndEndsWithOne) {
  // ana keeps a current hash and must be missing from the list; the hashes of carla and dora are
  // replaced below.
  ASSERT_NO_FATAL_FAILURE(MakeStore({{"ana", kev55::HashCost::Interactive},
                                     {"beto", kev55::HashCost::TestOnly},
                                     {"carla", kev55::HashCost::Interactive},
                                     {"dora", kev55::HashCost::Interactive}}));
  // In this encoding m counts KiB, so m=8 is 8 KiB, far under the 19 MiB bound: the reason given
  // is the bound, not today's parameters.
  ASSERT_NO_FATAL_FAILURE(
      kev55::testing::SetStoredHash(store_, "carla",
                                    "$argon2id$v=19$m=8,t=1,p=1$uVusjFxUBRc8cm1ke49vTg$"
                                    "/uNoKNXS/zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w"));
  ASSERT_NO_FATAL_FAILURE(kev55::testing::SetStoredHash(store_, "dora", "clave"));

  const testing::RunResult result = Check();
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(
      result.out,
      "user\treason\n"
      "beto\tbelow today's parameters\n"
      "carla\tout of bounds: memory outside 19 MiB to 1 GiB\n"
      "dora\tout of bounds: not an Argon2id hash of version 19 in the form the store writes\n");
  EXPECT_EQ(result.err, "tobri-admin: 3 users need a new password hash\n");
  // Neither a stored hash nor the text stored in place of dora's may be shown, even when it is the
  // reason for her line.
  EXPECT_EQ(result.out.find("argon2id$"), std::string::npos);
  EXPECT_EQ(result.out.find("clave"), std::string::npos);
}

TEST_F(CheckCommandTest, PrintsOnlyTheHeaderAndEndsWithZeroWhenEveryHashIsCurrent) {
  ASSERT_NO_FATAL_FAILURE(MakeStore({{"ana", kev55::HashCost::Interactive}}));
  const testing::RunResult result = Check();
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, "user\treason\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(CheckCommandTest, ReportsADamagedStoreAndEndsWithOne) {
  ASSERT_NO_FATAL_FAILURE(kev55::testing::FillSample(store_));
  ASSERT_NO_FATAL_FAILURE(kev55::testing::DamageLastPage(store_));
  const testing::RunResult result = Check();
  EXPECT_EQ(result.exit_code, 1);
  // Not even the header: the damage is found before the listing starts.
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err,
              ::testing::StartsWith("tobri-admin: security store " + store_ + ": it is damaged ("));
}

}  // namespace
}  // namespace admin
