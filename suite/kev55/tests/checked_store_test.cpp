// The whole-file check at opening, done once for a store as it is and again whenever its files
// change, with the record of checked stores kept in the user's cache folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class CheckedStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(testing::FillSample(file_)); }

  // Opens the store, which must open, and tells whether the opening read the whole file.
  bool OpeningChecksWhole() const {
    const OpenedStore opened = SecurityStore::Open(file_);
    EXPECT_TRUE(opened.Ok()) << opened.Error();
    return opened.Ok() && opened.Value()->CheckedWholeAtOpen();
  }

  testing::TempDirectory directory_;
  fs::path cache_ = directory_.Path() / "cache";
  testing::CacheFolderScope cache_scope_{cache_};
  fs::path file_ = directory_.Path() / "security.db";
  fs::path record_ = cache_ / "tobri" / "checked-stores";
};

TEST_F(CheckedStoreTest, ReadsTheWholeFileOnlyUntilItIsFoundSoundAsItIs) {
  EXPECT_FALSE(OpeningChecksWhole()) << "made and written by the store itself, which checked it";
  fs::remove(record_);
  EXPECT_TRUE(OpeningChecksWhole()) << "a store the record does not hold";
  EXPECT_FALSE(OpeningChecksWhole());
  EXPECT_FALSE(OpeningChecksWhole());
  const std::vector<std::string> lines = Lines(record_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with("\t" + file_.string())) << lines[0];
  EXPECT_EQ(fs::status(record_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(cache_ / "tobri").permissions() & fs::perms::all, fs::perms::owner_all);
}

// The store's own saves keep it as sound as its opening found it; any other program's change is
// read whole at the next opening.
TEST_F(CheckedStoreTest, AnotherProgramsChangeMakesTheNextOpeningCheckAgain) {
  ASSERT_FALSE(OpeningChecksWhole());
  RunSql(file_, "UPDATE procedure_rules SET flag = '0'");
  EXPECT_TRUE(OpeningChecksWhole()) << "another program's save";
  EXPECT_FALSE(OpeningChecksWhole());
  {
    auto store = testing::OpenOrFail(file_);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->SetRulesFlag("NOMINA", "Tobri:TreeApp", "1").Ok());
    ASSERT_TRUE(store->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
  }
  EXPECT_FALSE(OpeningChecksWhole()) << "the store's own save and its trail";
  const fs::path copy = directory_.Path() / "copy.db";
  fs::copy_file(file_, copy);
  fs::rename(copy, file_);
  EXPECT_TRUE(OpeningChecksWhole()) << "the same bytes in another file";
}

TEST_F(CheckedStoreTest, AStoreDamagedAfterItsCheckIsRefused) {
  ASSERT_FALSE(OpeningChecksWhole());
  ASSERT_NO_FATAL_FAILURE(testing::DamageLastPage(file_));
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), OpenFault::Damaged) << opened.Error();
}

// A disk tool that rewrites the file in place and sets its modification time back still leaves a
// new status-change time, which no program can set.
TEST_F(CheckedStoreTest, AStoreDamagedInPlaceWithItsModificationTimeSetBackIsRefused) {
  ASSERT_FALSE(OpeningChecksWhole());
  struct stat before {};
  ASSERT_EQ(::stat(file_.c_str(), &before), 0);
  ASSERT_NO_FATAL_FAILURE(testing::DamageLastPage(file_));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file_.c_str(), times, 0), 0);
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), OpenFault::Damaged) << opened.Error();
}

TEST_F(CheckedStoreTest, MalformedLinesAndAnotherStampOfTheStoreCostOnlyACheck) {
  fs::create_directories(record_.parent_path());
  std::ofstream(record_) << "garbage\n\t/no/stamp\n1 2 3\n12 x 4\t" << file_.string() << "\n"
                         << "1 2 3 4.5 6.7 -\t" << file_.string() << "\n"
                         << "1 2 3 4.5 6.7 -\t/some/other/store.db\n";
  EXPECT_TRUE(OpeningChecksWhole());
  EXPECT_FALSE(OpeningChecksWhole());
  const std::vector<std::string> lines = Lines(record_);
  ASSERT_EQ(lines.size(), 2u) << "the malformed lines are dropped, the other store's line is kept";
  EXPECT_EQ(lines[0], "1 2 3 4.5 6.7 -\t/some/other/store.db");
  EXPECT_TRUE(lines[1].ends_with("\t" + file_.string()));
}

// The administrator's check reads the file as it is now, whatever the opening found.
TEST_F(CheckedStoreTest, TheFullCheckReportsDamageDoneAfterTheOpening) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  std::vector<std::string> findings{"left from before"};
  ASSERT_TRUE(store->CheckWhole(findings).Ok());
  EXPECT_TRUE(findings.empty());
  ASSERT_NO_FATAL_FAILURE(testing::DamageLastPage(file_));
  // Another program's save makes the open store read the file afresh.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  (void)sqlite3_exec(db, "INSERT INTO companies (code, name, nit) VALUES ('03', 'Nueva', '1')",
                     nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_TRUE(store->CheckWhole(findings).Ok());
  EXPECT_FALSE(findings.empty());
  store.reset();
  EXPECT_EQ(SecurityStore::Open(file_).GetKind(), OpenFault::Damaged);
}

struct UnusableRecord {
  const char* name;
  // Makes the record unusable, given the cache folder.
  void (*make)(const fs::path& cache);
};

class UnusableRecordTest : public CheckedStoreTest,
                           public ::testing::WithParamInterface<UnusableRecord> {};

TEST_P(UnusableRecordTest, CostsACheckAtEveryOpening) {
  fs::remove_all(cache_);
  GetParam().make(cache_);
  EXPECT_TRUE(OpeningChecksWhole());
  EXPECT_TRUE(OpeningChecksWhole());
}

INSTANTIATE_TEST_SUITE_P(
    Records, UnusableRecordTest,
    ::testing::Values(UnusableRecord{"CacheFolderIsAFile",
                                     [](const fs::path& cache) { std::ofstream(cache) << "x"; }},
                      UnusableRecord{"RecordIsAFolder",
                                     [](const fs::path& cache) {
                                       fs::create_directories(cache / "tobri" / "checked-stores");
                                     }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace kev55
