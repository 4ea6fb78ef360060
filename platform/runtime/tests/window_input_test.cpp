// Display input reaches a window only through the window's own thread, which applies it to the
// bound variables and queues and hands the matching event on.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/tests/test_windows.h"
#include "platform/runtime/text/fixed_text.h"

namespace rt {
namespace {

using namespace testing;

// Runs one window on the program's thread, with its controls bound to members of this fixture, and
// sends it input from the test's thread. The members are read without a lock, so a test may look
// at them only after the input call has returned and the window's thread is done with them.
// program_ is declared first and therefore destroyed last, so the thread must be ended in
// TearDown, before the bound members go away.
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<HeadlessProgram>([this] {
      Window window(EveryControlWindow(), "Test:Every");
      QueueBinding<TreeRow> binding(rows_);
      window.BindText(kEntry, find_.Ref());
      window.BindByte(kCheck, exact_);
      window.BindList(kTree, binding);
      // The list and the drop-down share one binding and so one queue, which lets the tests
      // compare how each shows the same rows.
      window.BindList(kDrop, binding);
      window.Alert(key::AltF12);
      // The level gives the depth, and a negative one marks a contracted node. "Section" at -1
      // therefore hides "Option" and "Other" at level 2, while "Second" at level 1 stays visible.
      for (const auto& [text, level] :
           {std::pair{"Section", -1L}, {"Option", 2L}, {"Other", 2L}, {"Second", 1L}}) {
        rows_.Buffer().text = text;
        rows_.Buffer().level = level;
        rows_.Append();
      }
      window.Open();
      RunLoop(window, log_, [&](const Event& event, WindowRecord&) {
        // Pressing the button is how a test makes the program itself change the window: it selects
        // row 2, disables the entry and hides the tab, all on the window's own thread.
        if (event.code == event::Accepted && event.field == kButton) {
          window.Select(kTree, 2);
          window.SetDisabled(kEntry, true);
          window.SetHidden(kTab, true);
        }
      });
      return 0;
    });
    // The window is made on another thread, so the lookup below may be dereferenced only once the
    // program is idle and the window exists.
    ASSERT_TRUE(program_->WaitIdle());
    window_ = *program_->FindWindow("Test:Every");
  }

  void TearDown() override {
    // The window has to be closed first, since its event loop keeps the program running and Join
    // would otherwise wait for it.
    program_->Close(window_);
    program_->Join();
  }

  // Needs at least one logged event, because back() on an empty list is undefined.
  Event LastEvent() const { return log_.Events().back(); }
  std::size_t EventCount() const { return log_.Events().size(); }
  SnapshotPtr Shown() const { return program_->Snapshot(window_); }

  std::unique_ptr<HeadlessProgram> program_;
  WindowId window_ = 0;
  WindowLog log_;
  FixedText<255> find_;
  std::uint8_t exact_ = 0;
  Queue<TreeRow> rows_;
};

// The bound variable, the event and the snapshot are all checked straight after Type, with no
// further wait, so the test relies on Type returning only when the window has handled the text.
TEST_F(WindowInputTest, AnEntryChangesItsVariableOnlyWhenCommitted) {
  EXPECT_TRUE(find_.IsBlank());
  ASSERT_TRUE(program_->Type(window_, kEntry, "presta"));
  EXPECT_EQ(find_, "presta");
  EXPECT_EQ(LastEvent().code, event::Accepted);
  EXPECT_EQ(LastEvent().field, kEntry);
  EXPECT_EQ(Shown()->Control(kEntry)->text, "presta");
}

TEST_F(WindowInputTest, ACheckBoxGivesItsVariableTheDefinedValues) {
  ASSERT_TRUE(program_->Check(window_, kCheck, true));
  EXPECT_EQ(exact_, 1);
  EXPECT_TRUE(Shown()->Control(kCheck)->checked);
  ASSERT_TRUE(program_->Check(window_, kCheck, false));
  EXPECT_EQ(exact_, 0);
}

TEST_F(WindowInputTest, AUsersSelectionMakesANewSelectionEventAndTheProgramsDoesNot) {
  ASSERT_TRUE(program_->Select(window_, kTree, 3));
  EXPECT_EQ(LastEvent().code, event::NewSelection);
  EXPECT_EQ(Shown()->Control(kTree)->selected, 3);

  // The handler now selects row 2. The last event is still the button's Accepted, which shows that
  // a selection made by the program adds no event of its own.
  ASSERT_TRUE(program_->Press(window_, kButton));
  EXPECT_EQ(LastEvent().code, event::Accepted);
  EXPECT_EQ(Shown()->Control(kTree)->selected, 2);
  EXPECT_EQ(Shown()->focus, kTree);
}

TEST_F(WindowInputTest, ActivatingARowAcceptsItWithTheDoubleClickKey) {
  // With no key given, the event carries the double-click key; the second call passes Enter and
  // expects that instead.
  ASSERT_TRUE(program_->Activate(window_, kTree, 2));
  EXPECT_EQ(LastEvent().code, event::Accepted);
  EXPECT_EQ(LastEvent().field, kTree);
  EXPECT_EQ(LastEvent().key_code, key::MouseLeft2);
  ASSERT_TRUE(program_->Activate(window_, kTree, 1, key::Enter));
  EXPECT_EQ(LastEvent().key_code, key::Enter);

  const std::size_t before = EventCount();
  // The queue has four rows. The call still succeeds for row 9, so the unchanged event count is
  // what shows that the row was ignored.
  EXPECT_TRUE(program_->Activate(window_, kTree, 9));
  EXPECT_EQ(EventCount(), before) << "a row past the last one makes no event";
}

// Snapshot rows count from 0 and queue rows from 1, so tree->rows[0] and rows_.Row(1) are both
// "Section". Expanding turns its level from -1 to 1, which makes the rows beneath it visible, and
// contracting turns it back to -1.
TEST_F(WindowInputTest, ExpandingANodeFlipsItsLevelInTheBoundQueue) {
  auto tree = Shown()->Control(kTree);
  ASSERT_EQ(tree->rows.size(), 4u);
  EXPECT_TRUE(tree->rows[0].has_children);
  EXPECT_FALSE(tree->rows[1].visible);
  EXPECT_FALSE(tree->rows[2].visible);
  EXPECT_TRUE(tree->rows[3].visible);

  ASSERT_TRUE(program_->Expand(window_, kTree, 1));
  EXPECT_EQ(rows_.Row(1).level, 1);
  EXPECT_EQ(LastEvent().code, event::Expanded);
  EXPECT_EQ(LastEvent().row, 1);
  EXPECT_TRUE(Shown()->Control(kTree)->rows[1].visible);

  ASSERT_TRUE(program_->Contract(window_, kTree, 1));
  EXPECT_EQ(rows_.Row(1).level, -1);
  EXPECT_EQ(LastEvent().code, event::Contracted);
}

// "Section" is still contracted here, so the tree hides two of the four rows, yet the drop-down
// must show them all.
TEST_F(WindowInputTest, TheDropDownListShowsEveryRowFlat) {
  const auto drop = Shown()->Control(kDrop);
  ASSERT_EQ(drop->rows.size(), 4u);
  for (const auto& row : drop->rows) EXPECT_TRUE(row.visible) << row.text;
  EXPECT_EQ(drop->drop_rows, 5);
  ASSERT_TRUE(program_->Pick(window_, kDrop, 4));
  EXPECT_EQ(LastEvent().code, event::Accepted);
  EXPECT_EQ(Shown()->Control(kDrop)->selected, 4);
}

TEST_F(WindowInputTest, DisabledAndHiddenControlsTakeNoInput) {
  // The handler's answer to this press disables the entry and hides the tab, which the rest of the
  // test needs.
  ASSERT_TRUE(program_->Press(window_, kButton));
  EXPECT_FALSE(program_->Type(window_, kEntry, "x"));
  EXPECT_FALSE(program_->Press(window_, kTabButton)) << "its tab is hidden";

  // Type and Press refuse such controls before sending anything. The messages below go through
  // Send instead, which accepts them, so here it is the window's thread that must drop them: no
  // event is logged and the variable stays blank.
  const std::size_t before = EventCount();
  InputMessage typed;
  typed.kind = InputKind::EntryCommitted;
  typed.field = kEntry;
  typed.text = "sneaked";
  EXPECT_TRUE(program_->Send(window_, typed));
  // The kind is left at its default, unlike that of the message above.
  InputMessage pressed;
  pressed.field = kTabButton;
  EXPECT_TRUE(program_->Send(window_, pressed));
  EXPECT_EQ(EventCount(), before);
  EXPECT_TRUE(find_.IsBlank());
}

// SetUp alerts only AltF12. PressKey succeeds for both keys, so the difference shows only in the
// events that are logged.
TEST_F(WindowInputTest, OnlyAlertedKeysReachTheWindow) {
  ASSERT_TRUE(program_->PressKey(window_, key::AltF11));
  EXPECT_NE(LastEvent().code, event::AlertKey);
  ASSERT_TRUE(program_->PressKey(window_, key::AltF12));
  EXPECT_EQ(LastEvent().code, event::AlertKey);
  EXPECT_EQ(LastEvent().key_code, key::AltF12);
  EXPECT_TRUE(LastEvent().IsWindowEvent());
}

TEST_F(WindowInputTest, ResizingTellsTheWindowItsNewSize) {
  ASSERT_TRUE(program_->Resize(window_, 300, 400));
  EXPECT_EQ(LastEvent().code, event::Sized);
  EXPECT_EQ(Shown()->size, (Size{300, 400}));
}

// One menu leads to three outcomes: a standard action is recorded by the display, a command
// becomes an Accepted event in the window's loop, and the exit entry ends the program with
// CloseWindow as the last event.
TEST(WindowMenu, StandardActionsGoToTheDisplayAndCommandsToTheWindow) {
  WindowLog log;
  HeadlessProgram program([&] {
    Window frame(FrameWindow(), "Test:Frame");
    frame.Open();
    RunLoop(frame, log, [&](const Event& event, WindowRecord&) {
      // Disabling the command after its first use sets up the checks on a disabled entry further
      // down.
      if (event.code == event::Accepted && event.field == kCommand)
        frame.SetDisabled(kCommand, true);
    });
    return 0;
  });
  ASSERT_TRUE(program.WaitIdle());
  const WindowId frame = *program.FindWindow("Test:Frame");

  ASSERT_TRUE(program.Choose(frame, kPrint));
  const auto actions = program.Display().StandardActions();
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].action, StandardAction::PrintSetup);

  ASSERT_TRUE(program.Choose(frame, kCommand));
  EXPECT_EQ(log.Events().back().code, event::Accepted);
  EXPECT_EQ(log.Events().back().field, kCommand);
  EXPECT_TRUE(program.Snapshot(frame)->MenuItem(kCommand)->disabled);

  EXPECT_FALSE(program.Choose(frame, kCommand)) << "a disabled entry cannot be chosen";
  // Choose has already refused the entry, so the message is sent directly to check that the
  // window's thread refuses it too.
  const std::size_t before = log.Events().size();
  InputMessage chosen;
  chosen.kind = InputKind::MenuChosen;
  chosen.field = kCommand;
  EXPECT_TRUE(program.Send(frame, chosen));
  EXPECT_EQ(log.Events().size(), before);

  ASSERT_TRUE(program.Choose(frame, kExit));
  EXPECT_EQ(program.Join(), 0);
  EXPECT_EQ(log.Events().back().code, event::CloseWindow);
}

TEST(WindowDefinitionCheck, AMalformedListFormatIsRefusedWhenTheWindowIsMade) {
  std::string error;
  HeadlessProgram program([&] {
    WindowDefinition definition = EveryControlWindow();
    // The index must be that of the tree control, because the error is expected to name ?Tree.
    definition.controls[3].format = "88L(2)*X";
    try {
      Window window(definition, "Test:Bad");
    } catch (const DefinitionError& refused) {
      // The exception is caught on the program's thread and only its text is kept. The test reads
      // it after Join, so the two threads never use the string at once; if nothing is thrown it
      // stays empty and both searches fail.
      error = refused.what();
    }
    return 0;
  });
  program.Join();
  EXPECT_NE(error.find("?Tree"), std::string::npos) << error;
  EXPECT_NE(error.find("88L(2)*X"), std::string::npos) << error;
}

}  // namespace
}  // namespace rt
