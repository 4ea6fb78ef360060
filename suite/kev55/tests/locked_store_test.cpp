#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

// Another program's connection to the same file, holding a lock until it is closed.
class OtherConnection {
 public:
  OtherConnection(const std::filesystem::path& file, const char* locking_sql) {
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, locking_sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// Holds the file itself: no connection that opens after it can read the file until it ends. (A
// connection already open in WAL mode keeps its share of the file, so this one could not start.)
constexpr char kHoldTheFile[] =
    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
    " UPDATE procedure_rules SET flag = '0';";
// An ordinary writer: in WAL mode readers go on reading the last saved state beside it.
constexpr char kWriteTransaction[] = "BEGIN EXCLUSIVE; UPDATE procedure_rules SET flag = '0';";

class LockedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::FillSample(file_)); }

  testing::TempDirectory directory_;
  std::filesystem::path file_ = directory_.Path() / "security.db";
};

TEST_F(LockedStoreTest, OpeningAStoreHeldByAnotherProgramIsRefused) {
  OtherConnection other(file_, kHoldTheFile);
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.store);
  EXPECT_EQ(opened.error, "security store " + file_.string() + ": it is locked by another program");
}

TEST_F(LockedStoreTest, LookupsBesideAnotherWriterReadTheLastSavedRules) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  OtherConnection other(file_, kWriteTransaction);
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store->Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  EXPECT_TRUE(store->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
}

TEST_F(LockedStoreTest, AWriteBesideAnotherWriterIsRefusedAndTheStoreStaysUsable) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  {
    OtherConnection other(file_, kWriteTransaction);
    const Status status = store->SetRulesFlag("NOMINA", "Tobri:Frame", "1");
    EXPECT_THAT(status.Error(), ::testing::StartsWith("could not start the change: "));
  }
  EXPECT_TRUE(store->SetRulesFlag("NOMINA", "Tobri:Frame", "1").Ok());
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:Frame"), "1");
}

}  // namespace
}  // namespace kev55
