#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using testing::kHoldTheFile;
using testing::kWriteTransaction;
using testing::OtherConnection;

class LockedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::FillSample(file_)); }

  testing::TempDirectory directory_;
  std::filesystem::path file_ = directory_.Path() / "security.db";
};

TEST_F(LockedStoreTest, OpeningAStoreHeldByAnotherProgramIsRefused) {
  // No store may be open yet, since kHoldTheFile needs the file to itself.
  OtherConnection other(file_, kHoldTheFile);
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.Error(),
            "security store " + file_.string() + ": it is locked by another program");
  EXPECT_EQ(opened.GetKind(), OpenFault::Locked);
}

TEST_F(LockedStoreTest, LookupsBesideAnotherWriterReadTheLastSavedRules) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  OtherConnection other(file_, kWriteTransaction);
  // The other transaction has set each flag to '0' but has not committed, so the saved "1" is
  // still the answer.
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store->Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  EXPECT_TRUE(store->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
}

TEST_F(LockedStoreTest, AWriteBesideAnotherWriterIsRefusedAndTheStoreStaysUsable) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  {
    // The block's end closes the other connection and frees the lock, so the same call on the same
    // store succeeds below.
    OtherConnection other(file_, kWriteTransaction);
    const Status status = store->SetRulesFlag("NOMINA", "Tobri:Frame", "1");
    EXPECT_THAT(status.Error(), ::testing::StartsWith("could not start the change: "));
    EXPECT_EQ(status.GetKind(), Fault::Locked);
  }
  EXPECT_TRUE(store->SetRulesFlag("NOMINA", "Tobri:Frame", "1").Ok());
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:Frame"), "1");
}

TEST_F(LockedStoreTest, RegisteringAKnownProcedureBesideAnotherWriterWritesNothing) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"}).Ok());
  OtherConnection other(file_, kWriteTransaction);
  const Status again =
      store->RegisterProcedure({"nomina", "TOBRI:TREEAPP ", "Tobri_TreeApp", "TOBRI"});
  EXPECT_TRUE(again.Ok()) << again.Error();
}

}  // namespace
}  // namespace kev55
