// The frame window: its menu, the notifications of the tree window, its timer and its view-only
// rule.
#include <gtest/gtest.h>

#include "platform/runtime/core/threads.h"
#include "platform/testing/table_rows.h"
#include "tobri/access/procedure_check.h"
#include "tobri/frame/frame_controller.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/passed_requests.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

bool RestoreDisabled(rt::HeadlessProgram& program, rt::WindowId frame) {
  return program.Snapshot(frame)->MenuItem(kArchivoRestaurarArbol)->disabled;
}

// The two ways a user hides the tree: its hide button and its close box.
enum class HideBy { HideButton, CloseBox };

class RestaurarArbolTest : public ::testing::TestWithParam<HideBy> {};

// Goes once round the cycle: the restore entry is disabled while the tree is shown, enabled once
// the user hides it, and disabled again after it is chosen. Both ways of hiding must give the same
// result.
TEST_P(RestaurarArbolTest, FollowsTheTreeWindowAndTheUsersChoice) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  EXPECT_TRUE(RestoreDisabled(program, frame)) << "the tree window has opened";
  // A disabled entry cannot be chosen, so Choose reports false.
  EXPECT_FALSE(program.Choose(frame, kArchivoRestaurarArbol));

  ASSERT_TRUE(GetParam() == HideBy::HideButton ? program.Press(tree, kHideTreeButton)
                                               : program.Close(tree));
  EXPECT_TRUE(program.Display().IsOpen(tree)) << "the close box only hides the tree";
  EXPECT_TRUE(program.Snapshot(tree)->hidden);
  EXPECT_FALSE(RestoreDisabled(program, frame));

  ASSERT_TRUE(program.Choose(frame, kArchivoRestaurarArbol));
  EXPECT_FALSE(program.Snapshot(tree)->hidden);
  EXPECT_TRUE(RestoreDisabled(program, frame));
  // Restoring the tree through the menu leaves exactly one such post in the trace, the same one
  // the timer test counts.
  EXPECT_EQ(Matching(fixture.TraceWords(), "post 99999 0 -> 2").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, RestaurarArbolTest,
                         ::testing::Values(HideBy::HideButton, HideBy::CloseBox),
                         [](const ::testing::TestParamInfo<HideBy>& way) {
                           return way.param == HideBy::HideButton ? "HideButton" : "CloseBox";
                         });

TEST(Frame, TheTimerShowsTheTreeAgainOnlyWhileTheFrameIsActive) {
  ProgramFixture fixture;
  // The timer value equals each AdvanceClock(100) below, so each advance brings one tick.
  fixture.MakeStore(DemoStoreWithUser{{.name = "ana", .group = "ADM", .timer = 100},
                                      {"Tobri:Frame", "Tobri:TreeApp"}});
  auto& program = fixture.Start(Login("ana", "ana"));
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  // Reads the trace afresh at each call, so the counts below add up over the whole run: 0, 1, then
  // 2.
  const auto posts = [&] { return Matching(fixture.TraceWords(), "post 99999 0 -> 2").size(); };

  ASSERT_TRUE(program.Press(tree, kHideTreeButton));
  // Puts the tree's own thread in front although its window is hidden. The tick that follows must
  // then post nothing and leave the tree hidden.
  ASSERT_TRUE(program.ActivateWindow(tree));
  program.AdvanceClock(100);
  EXPECT_EQ(posts(), 0u) << "the tree's thread is the active one";
  EXPECT_TRUE(program.Snapshot(tree)->hidden);

  ASSERT_TRUE(program.ActivateWindow(frame));
  program.AdvanceClock(100);
  EXPECT_EQ(posts(), 1u);
  EXPECT_FALSE(program.Snapshot(tree)->hidden);
  // Unlike the menu choice, the timer path does not disable the entry, so it stays enabled
  // although the tree is visible again.
  EXPECT_FALSE(RestoreDisabled(program, frame)) << "the timer leaves the menu entry alone";
  program.AdvanceClock(100);
  EXPECT_EQ(posts(), 2u) << "every tick posts, hidden or not";
  EXPECT_EQ(fixture.Finish(), 0);
}

// Choosing the same entry twice does not reuse the running window: the three choices give threads
// 3, 4 and 5, two of them for Wem:BrwTHY.
TEST(Frame, EachChoiceOfRegistroStartsAHelpThreadOfItsOwn) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  ASSERT_TRUE(program.Choose(frame, kHelpindex));
  ASSERT_TRUE(program.Choose(frame, kHelpindex));
  ASSERT_TRUE(program.Choose(frame, kHelpSearch));
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "thread start 3 Wem:BrwTHY 25000").size(), 1u);
  EXPECT_EQ(Matching(words, "thread start 4 Wem:BrwTHY 25000").size(), 1u);
  EXPECT_EQ(Matching(words, "thread start 5 Wem:TreeAyuda 25000").size(), 1u);
  const auto help = program.Snapshot(fixture.Window("Wem:TreeAyuda"));
  EXPECT_EQ(help->thread, 5);
  EXPECT_EQ(fixture.Finish(), 0);
  // The trace is read again after Finish(), because the two windows close only when the frame
  // does; words was taken before that.
  EXPECT_EQ(Matching(fixture.TraceWords(), "window close Wem:BrwTHY").size(), 2u)
      << "closed with the frame";
}

TEST(Frame, StandardActionsGoToTheDisplay) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  // The order of this list is the order in which the display records the actions, so the indexes 0
  // and 6 below stand for its first and last entries.
  for (int field : {kPrintSetup, kCut, kCopy, kPaste, kTile, kCascade, kHelpOnHelp}) {
    ASSERT_TRUE(program.Choose(frame, field)) << field;
  }
  const auto actions = program.Display().StandardActions();
  ASSERT_EQ(actions.size(), 7u);
  EXPECT_EQ(actions[0].action, rt::StandardAction::PrintSetup);
  EXPECT_EQ(actions[6].action, rt::StandardAction::HelpOnHelp);
  // Choosing Exit ends the program by itself, so the test only joins it.
  ASSERT_TRUE(program.Choose(frame, kExit));
  EXPECT_EQ(program.Join(), 0);
}

struct RightsCase {
  const char* name;
  kev55::Rights rights;
  classlib::Request passed;
};

class FrameRunTest : public ::testing::TestWithParam<RightsCase> {};

// Builds the frame's controller directly, without a store or a login, and looks at which request
// it passes on for a run. Only a sum of zero turns the request into View.
TEST_P(FrameRunTest, ARightsSumOfZeroMakesEveryRunViewOnly) {
  const RightsCase& row = GetParam();
  std::vector<classlib::Request> seen;
  rt::HeadlessProgram program([&] {
    kev::A_ADI = row.rights.add;
    kev::A_MOD = row.rights.change;
    kev::A_BOR = row.rights.remove;
    kev::A_VERONLY = row.rights.view_only;
    FrameData data;
    // Must follow the four assignments above, since the sum is taken from those globals at this
    // moment.
    data.rights_sum = RightsSum();
    rt::Window window(FrameWindow(), "Tobri:Frame");
    classlib::ToolbarClass toolbar;
    FrameResizer resizer;
    FrameController controller(window, data, toolbar, resizer);
    // Written by the program's entry and read by the test only after Join().
    seen = RequestsPassedOn(controller);
    return 0;
  });
  program.Join();
  EXPECT_EQ(seen, std::vector<classlib::Request>{row.passed});
}

// The sum is kept in one byte: 255 + 1 = 256 wraps to 0, so those rights count as none and give
// View. A view-only right alone makes the sum 1, which is not zero, so Change is passed on.
INSTANTIATE_TEST_SUITE_P(
    Rights, FrameRunTest,
    ::testing::Values(RightsCase{"None", {0, 0, 0, 0}, classlib::Request::View},
                      RightsCase{"SumWrapsToZero", {255, 1, 0, 0}, classlib::Request::View},
                      RightsCase{"ViewOnlyRight", {0, 0, 0, 1}, classlib::Request::Change},
                      RightsCase{"All", {1, 1, 1, 1}, classlib::Request::Change}),
    test_support::RowName);

}  // namespace
}  // namespace tobri::testing
