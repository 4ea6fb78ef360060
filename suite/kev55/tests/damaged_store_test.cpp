#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "suite/kev55/store/store_snapshot.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

// OverwritePage turns page numbers into byte offsets with this, so it has to equal the page size
// of the store's file.
constexpr std::size_t kPageSize = 4096;

// Runs one statement on a connection of its own and gives the first column of each row.
std::vector<long long> Numbers(const std::filesystem::path& file, const char* sql) {
  std::vector<long long> numbers;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  int result = SQLITE_ROW;
  // Stepping on to SQLITE_DONE also carries a write to its end, so the INSERT with RETURNING goes
  // through here like a SELECT.
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    numbers.push_back(sqlite3_column_int64(statement, 0));
  }
  EXPECT_EQ(result, SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return numbers;
}

void OverwritePage(const std::filesystem::path& file, long long page) {
  // Opening for both reading and writing keeps the file's content; std::ios::out alone would
  // truncate it.
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  // SQLite numbers pages from 1, so page 3 starts at byte (3 - 1) * 4096 = 8192.
  io.seekp(static_cast<std::streamoff>((page - 1) * static_cast<long long>(kPageSize)));
  const std::string garbage(kPageSize, '\x5A');
  io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  ASSERT_TRUE(io.good());
}

// A disk that fails under an open store: the pages of the tables the lookups read turn to garbage,
// and another program's write makes the store read the file afresh.
TEST(DamagedStore, LookupsAnswerMayNotWhenThePagesGoBadWhileOpen) {
  testing::TempDirectory directory;
  const auto file = directory.Path() / "security.db";
  ASSERT_NO_FATAL_FAILURE(testing::FillSample(file));
  const std::vector<long long> pages =
      Numbers(file,
              "SELECT rootpage FROM sqlite_schema WHERE name IN"
              " ('users', 'grants', 'procedure_rules', 'control_rules')");
  ASSERT_EQ(pages.size(), 4u);

  auto store = testing::OpenOrFail(file);
  ASSERT_TRUE(store);
  // The grant is found before the damage, so its absence below comes from the garbage and not from
  // a missing row.
  ASSERT_TRUE(store->Grant("admin", "NOMINA", "Tobri:Frame"));
  for (long long page : pages) ASSERT_NO_FATAL_FAILURE(OverwritePage(file, page));
  // The companies table is not among the overwritten ones, so this insert can still succeed.
  Numbers(file, "INSERT INTO companies (code, name, nit) VALUES ('03', 'Nueva', '1') RETURNING 1");

  EXPECT_FALSE(store->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
  EXPECT_FALSE(store->Grant("admin", "NOMINA", "Tobri:Frame"));
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "");
  EXPECT_EQ(store->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
  const StoreSnapshot snapshot(*store);
  EXPECT_FALSE(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"));
  EXPECT_EQ(snapshot.RulesFlag("NOMINA", "Tobri:TreeApp"), "");
  EXPECT_EQ(snapshot.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
}

}  // namespace
}  // namespace kev55
