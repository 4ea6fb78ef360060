#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/read_only_files.h"
#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

struct ReadOnlyLayout {
  const char* name;
  // Whether the -wal and -shm files are there, read-only too. A store closed cleanly has none, and
  // SQLite makes them beside a read-only store in a folder it may write.
  bool with_wal_files;
};

class ReadOnlyStoreTest : public ::testing::TestWithParam<ReadOnlyLayout> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(testing::FillSample(file_));
    std::vector<fs::path> paths{file_};
    if (GetParam().with_wal_files) {
      for (const char* suffix : {"-wal", "-shm"}) {
        paths.emplace_back(file_.string() + suffix);
        std::ofstream{paths.back()};
      }
    }
    for (const fs::path& path : paths) {
      if (std::string why = read_only_.Add(path); !why.empty()) GTEST_SKIP() << why;
    }
  }

  testing::TempDirectory directory_;
  fs::path file_ = directory_.Path() / "security.db";
  test_support::ReadOnlyFiles read_only_;
};

TEST_P(ReadOnlyStoreTest, OpensForReadingAndRefusesEveryWriteAsReadOnly) {
  auto store = testing::OpenOrFail(file_);
  ASSERT_TRUE(store);
  const LoginAnswer login =
      store->CheckLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA");
  EXPECT_TRUE(login.values) << "a login the trail cannot hold stands";
  EXPECT_THAT(login.trail_failure, ::testing::HasSubstr("readonly database"));
  EXPECT_EQ(store->Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
  std::vector<std::string> groups;
  ASSERT_TRUE(store->Groups(groups).Ok());
  EXPECT_THAT(groups, ::testing::ElementsAre("ADM", "USR"));

  const ControlRuleEntry rules[] = {{"", "", "?Boton1", "USR", "2", "S"}};
  const Status writes[] = {
      store->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", rules),
      store->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"}),
      store->SetGrant("clerk", "NOMINA", "Tobri:Frame", {1, 1, 1, 1}),
  };
  for (const Status& status : writes) {
    EXPECT_EQ(status.GetKind(), Fault::ReadOnly) << status.Error();
  }
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  EXPECT_EQ(store->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
  EXPECT_FALSE(store->Grant("clerk", "NOMINA", "Tobri:Frame"));
  std::vector<ProcedureEntry> procedures;
  ASSERT_TRUE(store->ListProcedures(procedures).Ok());
  EXPECT_THAT(procedures, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Store, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyLayout{"FileAlone", false},
                                           ReadOnlyLayout{"FileWithItsWalFiles", true}),
                         test_support::RowName);

TEST(ReadOnlyFolder, AStoreWhoseWalFilesCannotBeMadeIsRefusedWithTheReason) {
  testing::TempDirectory directory;
  const fs::path folder = directory.Path() / "store";
  const fs::path file = folder / "security.db";
  fs::create_directory(folder);
  ASSERT_NO_FATAL_FAILURE(testing::FillSample(file));
  test_support::ReadOnlyFiles read_only;
  for (const fs::path& path : {file, folder}) {
    if (std::string why = read_only.Add(path); !why.empty()) GTEST_SKIP() << why;
  }
  const OpenedStore opened = SecurityStore::Open(file);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.Error(), "security store " + file.string() +
                                ": its folder is read-only and it cannot be read without its -wal "
                                "and -shm files, which are missing");
  EXPECT_EQ(opened.GetKind(), OpenFault::NotWritable);
}

}  // namespace
}  // namespace kev55
