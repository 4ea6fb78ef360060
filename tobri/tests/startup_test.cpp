// The process entry's order: services, the drag setting, the ten libraries, the frame, and the
// shutdown in the same order, whatever the login.
#include <gtest/gtest.h>

#include "platform/testing/table_rows.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

// One starting state of the drag setting with what must follow from it: the value while the
// program runs, the value after its end, and the desktop calls traced on the way.
struct DragCase {
  const char* name;
  DragSetting at_start;
  std::optional<int> while_running;
  std::optional<int> at_end;
  std::vector<std::string> set_calls;
};

class DragSettingTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragSettingTest, IsSwitchedOffWhileTheProgramRunsOnlyWhenItWasOn) {
  const DragCase& row = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore();
  fixture.SetDragSetting(row.at_start);
  fixture.Start(kAdmin);
  // The setting is read with the tree window up and Finish not yet called, so this is the running
  // program's value.
  fixture.Window("Tobri:TreeApp");
  EXPECT_EQ(fixture.DragSettingNow(), row.while_running);
  EXPECT_EQ(fixture.Finish(), 0);
  EXPECT_EQ(fixture.DragSettingNow(), row.at_end);
  // The whole list is compared, so an extra call fails too: starting from Off, the program may
  // write neither a 0 at the start nor a 1 at the end.
  EXPECT_EQ(Matching(fixture.TraceWords(), "desktop set"), row.set_calls);
}

INSTANTIATE_TEST_SUITE_P(
    StartStates, DragSettingTest,
    ::testing::Values(
        DragCase{"On", DragSetting::On, 0, 1, {"desktop set 0 flags 3", "desktop set 1 flags 3"}},
        DragCase{"Off", DragSetting::Off, 0, 0, {}},
        DragCase{"NoFileIsTheDesktopsDefaultOn",
                 DragSetting::NoFile,
                 0,
                 1,
                 {"desktop set 0 flags 3", "desktop set 1 flags 3"}}),
    test_support::RowName);

struct OrderCase {
  const char* name;
  std::vector<std::string> arguments;
  bool frame_opens;
};

class ShutdownOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ShutdownOrderTest, KillsTheLibrariesInTheOrderTheyWereInitialised) {
  const OrderCase& row = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore();
  // A refused login puts up a message, so that row has to allow messages; in the accepted row one
  // would be unexpected.
  fixture.Start(row.arguments, row.frame_opens ? ProgramFixture::Messages::Unexpected
                                               : ProgramFixture::Messages::Allowed);
  EXPECT_EQ(fixture.Finish(), 0);

  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "init "), LibraryLines("init"));
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  // Position of the first line equal to the given one, or words.size() when there is none. A
  // missing end-of-run line therefore fails the second comparison below, since no position is
  // greater than words.size().
  const auto at = [&](const std::string& line) {
    return std::find(words.begin(), words.end(), line) - words.begin();
  };
  EXPECT_LT(at("init JORVA"), at("ini end-of-run"));
  EXPECT_LT(at("ini end-of-run"), at("kill QX55"));
  EXPECT_LT(at("kill JORVA"), at("desktop set 1 flags 3"));
  EXPECT_EQ(words.back(), "exit 0");
  EXPECT_EQ(Matching(words, "window open Tobri:Frame").size(), row.frame_opens ? 1u : 0u);
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

INSTANTIATE_TEST_SUITE_P(Logins, ShutdownOrderTest,
                         ::testing::Values(OrderCase{"Accepted", kAdmin, true},
                                           OrderCase{"Refused", Login("admin", "wrong"), false}),
                         test_support::RowName);

}  // namespace
}  // namespace tobri::testing
