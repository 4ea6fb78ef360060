/*
 * Writes out-of-range numbers into a store that is already open, through a second connection, and
 * checks that the store refuses them when it reads them. The fixture opens the sample first, so
 * the values arrive after the opening. Each test then asks for the damaged user's row, for the
 * clerk's sound one and for the whole list, and looks at the notes left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;

using ::testing::ElementsAre;

// Another program changes the open store past the tables' checks, as any connection may: the
// store found sound when it opened now holds a value the program never writes.
std::string PastTheChecks(const std::string& update) {
  return "PRAGMA ignore_check_constraints = ON; " + update;
}

struct OutOfRange {
  const char* name;
  const char* update;
};

class OutOfRangeRightsTest : public testing::SampleFileStoreTest,
                             public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(OutOfRangeRightsTest, GrantNothing) {
  testing::OtherConnection(file_, PastTheChecks(GetParam().update).c_str());
  EXPECT_FALSE(store_->Grant("admin", "NOMINA", "Tobri:Frame"));
  EXPECT_EQ(store_->Grant("clerk", "NOMINA", "Tobri:TreeApp"), (Rights{0, 0, 0, 0}));
  std::vector<GrantEntry> grants;
  // Listing fails as a whole, although the clerk's row is sound. It adds no note, so the one
  // expected below comes from the single lookup.
  const Status listed = store_->ListGrants(grants);
  EXPECT_EQ(listed.Error(), "the store holds a value that the program never writes");
  EXPECT_THAT(notes_.Notes(), ElementsAre("grant refused: stored rights out of range"));
}

// Each row damages a different right. Cut to eight bits, 1000 would become 232, 256 would become 0
// and -1 would become 255, all of them plausible rights; the last row is the largest integer
// SQLite stores.
INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeRightsTest,
    ::testing::Values(
        OutOfRange{"Add1000", "UPDATE grants SET can_add = 1000 WHERE user_name = 'admin'"},
        OutOfRange{"Change256", "UPDATE grants SET can_change = 256 WHERE user_name = 'admin'"},
        OutOfRange{"DeleteNegative", "UPDATE grants SET can_delete = -1 WHERE user_name = 'admin'"},
        OutOfRange{"ViewOnlyHuge",
                   "UPDATE grants SET view_only = 9223372036854775807 WHERE user_name = 'admin'"}),
    test_support::RowName);

class OutOfRangeUserValueTest : public testing::SampleFileStoreTest,
                                public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(OutOfRangeUserValueTest, RefusesTheLogin) {
  testing::OtherConnection(file_, PastTheChecks(GetParam().update).c_str());
  EXPECT_FALSE(store_->VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
  // The clerk still logs in, so one bad row does not lock out the other users.
  EXPECT_TRUE(store_->VerifyLogin("clerk", testing::kClerkPassword, "01", "USR", "NOMINA"));
  std::vector<UserEntry> users;
  EXPECT_FALSE(store_->ListUsers(users).Ok());
  // The store is destroyed before the notes are read, so the count covers everything it noted up
  // to its end.
  store_.reset();
  const std::vector<std::string> notes = notes_.Notes();
  // Counts this one text and leaves room for other notes; a refused login must leave it exactly
  // once.
  EXPECT_EQ(std::count(notes.begin(), notes.end(),
                       "login refused: stored timer or wallpaper out of range"),
            1);
}

// The wallpaper is tried above and below its range and the timer below it; all three end in the
// same note.
INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeUserValueTest,
    ::testing::Values(
        OutOfRange{"Wallpaper300", "UPDATE users SET wallpaper = 300 WHERE name = 'admin'"},
        OutOfRange{"WallpaperNegative", "UPDATE users SET wallpaper = -1 WHERE name = 'admin'"},
        OutOfRange{"TimerNegative", "UPDATE users SET timer = -5 WHERE name = 'admin'"}),
    test_support::RowName);

}  // namespace
}  // namespace kev55
