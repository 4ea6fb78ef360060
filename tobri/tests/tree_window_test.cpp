// The tree window through the program: how it opens, its buttons, its selection, its size, and the
// first selection from the procedure that ran before it.
#include "tobri/resources/tree_window.h"

#include <gtest/gtest.h>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/threads.h"
#include "platform/testing/stack_meter.h"
#include "suite/kev55/windows/window_fields.h"
#include "tobri/resources/frame_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/list_rows.h"
#include "tobri/tests/logged_in_entry.h"
#include "tobri/tests/passed_requests.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/tree_app.h"
#include "tobri/tree/tree_controller.h"
#include "tobri/windows/protocol.h"

namespace tobri::testing {
namespace {

// All 15 rows are in the list from the start, but only the three headings can be seen until one is
// expanded.
TEST(TreeWindow, OpensContractedWithTheFocusOnTheFindEntry) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const auto shown = program.Snapshot(fixture.Window("Tobri:TreeApp"));
  const rt::ControlSnapshot& tree = *shown->Control(kTreeList);
  EXPECT_EQ(VisibleRows(tree), (std::vector<std::string>{"Administracion", "Vestana", "Ayuda"}));
  EXPECT_EQ(tree.rows.size(), 15u);
  EXPECT_EQ(shown->focus, kLocFind);
  EXPECT_EQ(shown->caption, "");
  EXPECT_EQ(shown->timer, 0);
  EXPECT_EQ(tree.properties.at(0x7CFD), 10);
  EXPECT_EQ(shown->Control(kOptionList)->rows.size(), 15u) << "the option list shows every row";
  EXPECT_EQ(Matching(fixture.TraceWords(), "tree rows 15").size(), 1u);
  EXPECT_EQ(fixture.Finish(), 0);
}

// Five rows fewer than the admin gets from the same store.
TEST(TreeWindow, TheClerkSeesTenRows) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kClerk);
  const auto shown = program.Snapshot(fixture.Window("Tobri:TreeApp"));
  EXPECT_EQ(shown->Control(kTreeList)->rows.size(), 10u);
  fixture.Finish();
}

// The parameter is the character put at position 205 of the flags.
class AlternativeCaptionTest : public ::testing::TestWithParam<char> {};

TEST_P(AlternativeCaptionTest, PositionTwoHundredFiveChoosesTheAlternativeCaption) {
  const bool alternative = GetParam() == 'S' || GetParam() == 's';
  ProgramFixture fixture;
  fixture.MakeStore();
  // Set before the start, because the window settles its caption and properties while it opens.
  glo::BOTON.SetAt(205, GetParam());
  auto& program = fixture.Start(kAdmin);
  const auto shown = program.Snapshot(fixture.Window("Tobri:TreeApp"));
  EXPECT_EQ(shown->caption, alternative ? "Sistema de Vestana" : "");
  // The count is checked for every flag, so a blank or an X must leave the property out
  // altogether, not merely give it another value.
  EXPECT_EQ(shown->properties.count(0x7A48), alternative ? 1u : 0u);
  if (alternative) {
    EXPECT_EQ(shown->properties.at(0x7A48), 16);
    EXPECT_EQ(shown->properties.at(0x7A47), 19);
  }
  fixture.Finish();
}

INSTANTIATE_TEST_SUITE_P(Flags, AlternativeCaptionTest, ::testing::Values('S', 's', ' ', 'X'));

TEST(TreeWindow, ExpandAndContractAllAndTheSelectionFillsTheFindEntry) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  // Takes a new snapshot at each call and returns a copy of the list, so each check sees the state
  // after the last action and nothing refers to a snapshot already gone.
  const auto tree_list = [&] { return *program.Snapshot(tree)->Control(kTreeList); };

  ASSERT_TRUE(program.Press(tree, kExpandAllButton));
  EXPECT_EQ(VisibleRows(tree_list()).size(), 15u);
  ASSERT_TRUE(program.Press(tree, kExpandAllButton));
  EXPECT_EQ(VisibleRows(tree_list()).size(), 15u) << "expanding an expanded tree changes nothing";

  // The row is looked up by its text, and the tree is still expanded at this point, so the row is
  // visible when it is selected.
  ASSERT_TRUE(program.Select(tree, kTreeList, RowOf(tree_list(), "Auxilios")));
  EXPECT_EQ(program.Snapshot(tree)->Control(kLocFind)->text, "Auxilios");

  ASSERT_TRUE(program.Press(tree, kContractAllButton));
  EXPECT_EQ(VisibleRows(tree_list()),
            (std::vector<std::string>{"Administracion", "Vestana", "Ayuda"}));

  ASSERT_TRUE(program.Expand(tree, kTreeList, RowOf(tree_list(), "Vestana")));
  // Only the one heading was expanded: its five rows join the three headings, which makes 8 of the
  // 15 visible.
  EXPECT_EQ(VisibleRows(tree_list()).size(), 3u + 5u);
  fixture.Finish();
}

TEST(TreeWindow, ResizingGivesTheTreeListTheWindowsSizeLessItsMargins) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Resize(tree, 300, 400));
  // The list stays at 4, 73 while its size follows the window: 291 is 300 less 9, and 311 is 400
  // less 89.
  EXPECT_EQ(program.Snapshot(tree)->Control(kTreeList)->at, (rt::Rect{4, 73, 291, 311}));
  fixture.Finish();
}

TEST(TreeWindow, HidingWithoutAStartSendsTheFrameCodeTwoWithZero) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Press(tree, kHideTreeButton));
  // The zero stands where a launch would give the number of the thread it started; here the button
  // alone hides the tree.
  EXPECT_EQ(Matching(fixture.TraceWords(), "notify 2 0 -> 1").size(), 1u);
  fixture.Finish();
}

TEST(TreeWindow, DefinidosPorUsuarioStartsItsProcedure) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  ASSERT_TRUE(program.Press(fixture.Window("Tobri:TreeApp"), kUserDefinedButton));
  EXPECT_TRUE(program.FindWindow("Jorva:brwBAT").has_value());
  fixture.Finish();
}

TEST(TreeWindow, AUserWhoMayNotRunItGetsNoTreeAndTheFrameIsNotTold) {
  ProgramFixture fixture;
  // The user is given the frame's procedure only, so the login succeeds and the frame opens, but
  // the tree is refused.
  fixture.MakeStore(DemoStoreWithUser{{.name = "ana", .group = "ADM"}, {"Tobri:Frame"}});
  auto& program = fixture.Start(Login("ana", "ana"));
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  EXPECT_FALSE(program.FindWindow("Tobri:TreeApp").has_value());
  EXPECT_EQ(Matching(fixture.TraceWords(), "notify").size(), 0u);
  // The frame disables nothing, since no notice from the tree reached it.
  EXPECT_FALSE(program.Snapshot(frame)->MenuItem(kArchivoRestaurarArbol)->disabled);
  // The refused procedure has still left its name as the current one.
  EXPECT_EQ(kev::PROCESO.Get(), "Tobri:TreeApp");
  EXPECT_EQ(fixture.Finish(), 0);
}

// Opens the tree window the way the frame does, on a thread of the procedures' stack, with a login
// and the previous procedure already set, and measures its stack while a test drives it.
class TreeAloneTest : public ::testing::Test {
 protected:
  // Runs an entry that sets the previous procedure, opens a host window in the frame's place and
  // starts the tree on a second thread. The name is copied into the entry because the view's text
  // need not live until the entry runs.
  void Open(std::string_view previous_procedure) {
    fixture_.MakeStore();
    program_ = std::make_unique<rt::HeadlessProgram>(
        LoggedInEntry("admin", [this, previous = std::string(previous_procedure)] {
          kev::PROCESO.Set(previous);
          rt::Window host(FrameWindow(), "Test:Host");
          host.Open();
          // stack_ receives its value only when TreeApp returns, so a test must close the tree
          // before it reads the figures.
          rt::Start(
              kTreeProcedure, [this] { stack_ = test_support::MeasureStack(&TreeApp); },
              kProcedureStack);
          // Keeps the host's thread alive while the tree is driven; events other than the close
          // are dropped.
          while (host.NextEvent().code != rt::event::CloseWindow) {
          }
          host.Close();
        }));
    // The tree opens on another thread, so its window is looked up only once the program is idle.
    // tree_ is 0 if none opened.
    program_->WaitIdle();
    tree_ = program_->FindWindow("Tobri:TreeApp").value_or(0);
  }
  // Closing the host ends the entry's event loop, and Join then waits for the program to end. The
  // host must still be open, so each test calls this once, last.
  void Close() {
    program_->Close(*program_->FindWindow("Test:Host"));
    program_->Join();
  }

  ProgramFixture fixture_;
  std::unique_ptr<rt::HeadlessProgram> program_;
  rt::WindowId tree_ = 0;
  test_support::StackUse stack_;
};

// The name is matched to the row that launches it. The focus then goes to the list, not to the
// find entry as in an ordinary start.
TEST_F(TreeAloneTest, APreviousProcedureOfTheCatalogueOpensTheTreeExpandedOnItsRow) {
  Open("Pilk:SlcEMP");
  const auto shown = program_->Snapshot(tree_);
  const auto& tree = *shown->Control(kTreeList);
  EXPECT_EQ(VisibleRows(tree).size(), 15u);
  EXPECT_EQ(tree.selected, RowOf(tree, "Consulta de Empleados"));
  EXPECT_EQ(shown->focus, kTreeList);
  Close();
}

// The frame's name belongs to no row, so nothing is selected and the tree opens as it does without
// a previous procedure.
TEST_F(TreeAloneTest, AnUnknownPreviousProcedureLeavesTheTreeContracted) {
  Open("Tobri:Frame");
  const auto& tree = *program_->Snapshot(tree_)->Control(kTreeList);
  EXPECT_EQ(VisibleRows(tree).size(), 3u);
  EXPECT_EQ(tree.selected, 0);
  Close();
}

// Two sums are tried, each with a controller of its own: 0 must pass on View and 3 must pass on
// Change.
TEST(TreeController, ARightsSumOfZeroMakesEveryRunViewOnly) {
  for (const auto& [rights, passed] : {std::pair{std::uint8_t{0}, classlib::Request::View},
                                       std::pair{std::uint8_t{3}, classlib::Request::Change}}) {
    std::vector<classlib::Request> seen;
    // The window and the controller are built inside a program's entry, so that they have a
    // running runtime around them.
    rt::HeadlessProgram program([&] {
      TreeData data;
      data.rights_sum = rights;
      rt::Window window(TreeWindow(), "Tobri:TreeApp");
      classlib::ToolbarClass toolbar;
      TreeController controller(window, data, toolbar);
      seen = RequestsPassedOn(controller);
      return 0;
    });
    // The entry writes `seen`, so the program is joined before the test reads it.
    program.Join();
    EXPECT_EQ(seen, std::vector<classlib::Request>{passed}) << int{rights};
  }
}

// Takes the tree through its main actions in one run, so that the measurement covers the deepest
// of them. The tree is expanded first to make row 12 visible for the selection and the launch.
TEST_F(TreeAloneTest, UsesAtMostThreeQuartersOfItsStack) {
  Open("");
  ASSERT_TRUE(program_->Press(tree_, kExpandAllButton));
  ASSERT_TRUE(program_->Select(tree_, kTreeList, 12));
  ASSERT_TRUE(program_->Activate(tree_, kTreeList, 12));
  ASSERT_TRUE(program_->Resize(tree_, 300, 400));
  ASSERT_TRUE(program_->Press(tree_, kContractAllButton));
  // Ends TreeApp, which fills stack_ for the checks below.
  ASSERT_TRUE(program_->Close(tree_));
  EXPECT_FALSE(stack_.reached_floor);
  EXPECT_LE(stack_.used_bytes, test_support::AllowedStackUse(kProcedureStack));
  Close();
}

// The two windows opened by the keys run on the tree's own thread, so their stack use comes on top
// of the tree's. Each is opened and closed in turn, and the definition window is taken as far as a
// save.
TEST_F(TreeAloneTest, TheSecurityWindowsOnItsThreadStayWithinThreeQuartersOfItsStack) {
  Open("");
  ASSERT_TRUE(program_->PressKey(tree_, rt::key::AltF11));
  const auto record = program_->FindWindow("O_TRAERTF");
  ASSERT_TRUE(record.has_value());
  ASSERT_TRUE(program_->Press(*record, kev55::kRecordClose));
  program_->Display().AnswerNext(rt::button::Yes);
  ASSERT_TRUE(program_->PressKey(tree_, rt::key::AltF12));
  const auto definition = program_->FindWindow("KEV045");
  ASSERT_TRUE(definition.has_value());
  ASSERT_TRUE(program_->Pick(*definition, kev55::kDefinitionGroups, 3));
  ASSERT_TRUE(program_->Select(*definition, kev55::kDefinitionControls, 2));
  ASSERT_TRUE(program_->Pick(*definition, kev55::kDefinitionRestriction, 2));
  ASSERT_TRUE(program_->Press(*definition, kev55::kDefinitionSave));
  // The save must have closed the definition window, so that control is back in the tree before
  // the tree itself is closed.
  EXPECT_FALSE(program_->FindWindow("KEV045").has_value());
  ASSERT_TRUE(program_->Close(tree_));
  EXPECT_FALSE(stack_.reached_floor);
  EXPECT_LE(stack_.used_bytes, test_support::AllowedStackUse(kProcedureStack));
  Close();
}

}  // namespace
}  // namespace tobri::testing
