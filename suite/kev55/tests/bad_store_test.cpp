/*
 * Checks that opening refuses a file that is not a usable store, with a reason and a fault kind
 * for each case, and that creating refuses a path it cannot use. Each row of the table builds its
 * bad file in a fresh temporary directory, and one shared body opens it and compares the outcome.
 * Separate tests check that refused files keep their content and that a new store has narrow
 * permissions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

// Creates the file or empties an existing one, so an empty string gives a file of zero bytes.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Overwrites a page past the schema's own with garbage, as a failing disk would.
void MakeForeignDatabase(const fs::path& file) {
  // Builds a valid SQLite database whose one table is not the store's, so that opening must get
  // past the file format and refuse it for its content.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A sound store as a later program might leave it, marked with a format this one does not know.
void MakeNewerStore(const fs::path& file) {
  // Without this guard a failed fill would go unheeded here, and sqlite3_open would create an
  // empty database in place of the store.
  ASSERT_NO_FATAL_FAILURE(testing::FillSample(file));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Only the version number changes and the tables stay sound, so the refusal can come from the
  // format alone: 5 here against the 4 this program reads.
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 5", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct BadStore {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;
  OpenFault fault;
};

class BadStoreTest : public ::testing::TestWithParam<BadStore> {
 protected:
  // Declared before file_, whose initialiser uses it; members are initialised in the order of
  // their declaration.
  testing::TempDirectory directory_;
  fs::path file_ = directory_.Path() / "security.db";
};

TEST_P(BadStoreTest, IsRefusedWithAClearReason) {
  ASSERT_NO_FATAL_FAILURE(GetParam().make(file_));
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  // Only the start of the message is fixed, so further detail may follow the reason.
  EXPECT_THAT(opened.Error(),
              ::testing::StartsWith("security store " + file_.string() + ": " + GetParam().reason));
  // The message must stay on one line, whatever that detail holds.
  EXPECT_EQ(opened.Error().find('\n'), std::string::npos);
  EXPECT_EQ(opened.GetKind(), GetParam().fault);
}

// The empty file and the 8192 letters fail for different reasons: SQLite takes a file of zero
// bytes for an empty database, while the letters lack the header a database begins with.
INSTANTIATE_TEST_SUITE_P(
    Store, BadStoreTest,
    ::testing::Values(
        BadStore{"Missing", [](const fs::path&) {}, "no such file", OpenFault::Missing},
        BadStore{"Directory", [](const fs::path& f) { fs::create_directory(f); },
                 "it is not a regular file", OpenFault::NotAFile},
        BadStore{"EmptyFile", [](const fs::path& f) { WriteBytes(f, ""); },
                 "it is not a security store", OpenFault::NotAStore},
        BadStore{"NotADatabase", [](const fs::path& f) { WriteBytes(f, std::string(8192, 'x')); },
                 "it is not a database", OpenFault::NotAStore},
        BadStore{"AnotherProgramsDatabase", MakeForeignDatabase, "it is not a security store",
                 OpenFault::NotAStore},
        BadStore{"NewerFormat", MakeNewerStore,
                 "it is a security store of format 5, this program reads format 4",
                 OpenFault::OtherFormat},
        BadStore{"DamagedPage",
                 [](const fs::path& f) {
                   testing::FillSample(f);
                   testing::DamageLastPage(f);
                 },
                 "it is damaged", OpenFault::Damaged}),
    test_support::RowName);

TEST(BadStore, AFileThatIsNotADatabaseIsLeftAsItWas) {
  testing::TempDirectory directory;
  const fs::path file = directory.Path() / "security.db";
  WriteBytes(file, "");
  EXPECT_FALSE(SecurityStore::Open(file).Ok());
  // A database of zero bytes grows with the first write to it, so a size still at zero shows that
  // opening wrote nothing.
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(CreateStore, RefusesAnExistingFileAndLeavesIt) {
  testing::TempDirectory directory;
  const fs::path file = directory.Path() / "security.db";
  // The content is no database at all, so the bytes read back below show that the file was neither
  // replaced nor written to.
  WriteBytes(file, "keep me");
  const OpenedStore created = SecurityStore::Create(file);
  EXPECT_FALSE(created.Ok());
  EXPECT_EQ(created.Error(), "security store " + file.string() + ": it exists already");
  EXPECT_EQ(testing::ReadBytes(file), "keep me");
}

TEST(CreateStore, RefusesAMissingDirectory) {
  testing::TempDirectory directory;
  // The directory "none" is never made, so the system's own text for a missing path must appear in
  // the error.
  const OpenedStore created = SecurityStore::Create(directory.Path() / "none" / "security.db");
  EXPECT_FALSE(created.Ok());
  EXPECT_NE(created.Error().find("No such file or directory"), std::string::npos)
      << created.Error();
}

TEST(CreateStore, MakesAStoreReadableByItsOwnerOnly) {
  testing::TempDirectory directory;
  const fs::path file = directory.Path() / "security.db";
  ASSERT_TRUE(SecurityStore::Create(file).Ok());
  // The mask leaves out the special mode bits, and the comparison is exact: read permission for
  // the group, as in mode 0644, would fail.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace kev55
