#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <functional>
#include <string>

#include "platform/testing/table_rows.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

constexpr char kAltered[] = "its tables are not those of a security store";

// A store made by hand from the script, marked as a security store of the format.
void MakeStoreFrom(const fs::path& file, const std::string& script, int format) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string all = "PRAGMA journal_mode = WAL; BEGIN;" + script +
                          "PRAGMA application_id = " + std::to_string(schema::kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(format) + "; COMMIT;";
  EXPECT_EQ(sqlite3_exec(db, all.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The script with every " CHECK (...)" taken out.
std::string WithoutChecks(std::string script) {
  for (std::size_t at = script.find(" CHECK ("); at != std::string::npos;
       at = script.find(" CHECK (")) {
    std::size_t end = at + 8;
    for (int depth = 1; depth > 0; ++end)
      depth += script[end] == '(' ? 1 : script[end] == ')' ? -1 : 0;
    script.erase(at, end - at);
  }
  return script;
}

// The same statements laid out otherwise: lower case, other line breaks and indents, comments.
std::string Reflowed(const std::string& script) {
  std::string lower;
  for (char c : script) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Replaced(Replaced(lower, ",\n", " , -- next column\n\t\t"), " (\n", "( /* columns */\n");
}

const std::string kTables(schema::kCreateTables);
const std::string kFormat1Tables(schema::TablesOfFormat(1));
const std::string kFormat3Tables(schema::TablesOfFormat(3));

struct Layout {
  const char* name;
  std::string script;
  int format = schema::kVersion;
};

class AlteredSchemaTest : public ::testing::TestWithParam<Layout> {
 protected:
  testing::TempDirectory directory_;
  fs::path file_ = directory_.Path() / "security.db";
};

TEST_P(AlteredSchemaTest, IsRefusedAtOpen) {
  ASSERT_NO_FATAL_FAILURE(MakeStoreFrom(file_, GetParam().script, GetParam().format));
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.Error(), "security store " + file_.string() + ": " + kAltered);
  EXPECT_EQ(opened.GetKind(), OpenFault::AlteredTables);
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, AlteredSchemaTest,
    ::testing::Values(
        Layout{"WithoutItsChecks", WithoutChecks(kTables)},
        Layout{"NotStrict", Replaced(kTables, ") STRICT;", ");")},
        Layout{"AnotherDefault", Replaced(kTables, "DEFAULT 1 CHECK", "DEFAULT 7 CHECK")},
        Layout{"AnExtraIndex", kTables + "CREATE INDEX users_by_group ON users (user_group);"},
        Layout{"AnExtraTable", kTables + "CREATE TABLE notes (text TEXT) STRICT;"},
        Layout{"AView", kTables + "CREATE VIEW everyone AS SELECT name FROM users;"},
        Layout{"ATrigger",
               kTables + "CREATE TRIGGER kept AFTER INSERT ON users BEGIN SELECT 1; END;"},
        Layout{"ATableMissing", kFormat1Tables},
        Layout{"Format1WithoutItsChecks", WithoutChecks(kFormat1Tables), 1},
        Layout{"Format3NotStrict", Replaced(kFormat3Tables, ") STRICT;", ");"), 3},
        Layout{"Format3WithTheLoginKeys", kTables, 3}),
    test_support::RowName);

TEST(AlteredSchema, AStoreOfFormat1WithoutItsChecksIsLeftAtFormat1) {
  testing::TempDirectory directory;
  const fs::path file = directory.Path() / "security.db";
  ASSERT_NO_FATAL_FAILURE(MakeStoreFrom(file, WithoutChecks(kFormat1Tables), 1));
  ASSERT_FALSE(SecurityStore::Open(file).Ok());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 1);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

class OwnSchemaTest : public AlteredSchemaTest {};

TEST_P(OwnSchemaTest, Opens) {
  ASSERT_NO_FATAL_FAILURE(MakeStoreFrom(file_, GetParam().script, GetParam().format));
  EXPECT_TRUE(testing::OpenOrFail(file_));
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, OwnSchemaTest,
    ::testing::Values(Layout{"AsTheProgramMakesIt", kTables},
                      Layout{"LaidOutOtherwise", Reflowed(kTables)},
                      Layout{"OfFormat1LaidOutOtherwise", Reflowed(kFormat1Tables), 1},
                      Layout{"OfFormat3LaidOutOtherwise", Reflowed(kFormat3Tables), 3}),
    test_support::RowName);

}  // namespace
}  // namespace kev55
