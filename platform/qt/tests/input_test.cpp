// What a person does on screen reaches the window's own thread as the matching event, and only
// there does it change the window's variables and rows.
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/qt/check_control.h"
#include "platform/qt/entry_control.h"
#include "platform/qt/tests/display_fixture.h"
#include "platform/runtime/core/keycodes.h"
#include "platform/testing/table_rows.h"

namespace qtdisplay::testing {
namespace {

using test_support::PrintTo;

// The click is made on Qt's thread, while the record read back was logged by the window's thread.
// The test waits for that record and then checks its thread: the window's own, and not 1, the
// thread the program starts on.
TEST_F(DisplayTest, ADoubleClickOnARowReachesTheWindowThreadAsAcceptedForThatRow) {
  TreeListControl& tree = Tree();
  // The second row shown: the first is a contracted node that hides its two children.
  const int index = 1;
  // A row's number is not its place on screen. Row 1 is contracted and hides rows 2 and 3, so the
  // second row shown, at index 1, has number 4. The window is expected to see 4 as its selection.
  const int number = tree.Rows().RowAt(index).number;
  ASSERT_EQ(number, 4);
  const QPoint row = tree.visualRect(tree.model()->index(index, 0)).center();
  // An item view takes its mouse input through the viewport, and visualRect gives viewport
  // coordinates, so the click goes there and not to the tree itself.
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, row);

  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kTree));
  const WindowRecord accepted = log_.Find(kEveryProcedure, rt::event::Accepted, kTree).front();
  EXPECT_EQ(accepted.thread, ThreadOf(kEveryProcedure));
  EXPECT_NE(accepted.thread, 1);
  EXPECT_EQ(accepted.selected, number);
  EXPECT_EQ(accepted.event.key_code, rt::key::MouseLeft2);
}

// Activation from the keyboard gives the same Accepted event as a double click; only the key code
// tells the window which of the two it was.
TEST_F(DisplayTest, EnterOnARowActivatesIt) {
  TreeListControl& tree = Tree();
  tree.setFocus();
  QTest::keyClick(&tree, Qt::Key_Down);
  ASSERT_TRUE(tree.currentIndex().isValid());
  // The number is taken from whichever row the Down key made current, so the test does not depend
  // on where the focus started.
  const int number = tree.Rows().RowAt(tree.currentIndex().row()).number;
  QTest::keyClick(&tree, Qt::Key_Return);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kTree));
  const WindowRecord accepted = log_.Find(kEveryProcedure, rt::event::Accepted, kTree).front();
  EXPECT_EQ(accepted.selected, number);
  EXPECT_EQ(accepted.event.key_code, rt::key::Enter);
  // Moving onto the row selected it, once; gaining the focus did not.
  EXPECT_EQ(log_.Find(kEveryProcedure, rt::event::NewSelection, kTree).size(), 1u);
}

// The sign of a row's level holds its state: negative is contracted, positive is expanded. One
// click takes the first row from -1 to 1 and shows its two children, and a second click takes it
// back to -1. The flip is made on the window's thread and reaches the tree only through a later
// snapshot.
TEST_F(DisplayTest, AnExpandBoxChangesTheRowOnlyThroughTheWindowThread) {
  TreeListControl& tree = Tree();
  const int shown_before = tree.Rows().rowCount();
  ASSERT_LT(tree.Rows().RowAt(0).row.level, 0);
  const QRect box = tree.BoxRect(0);
  ASSERT_FALSE(box.isEmpty());

  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
  // The display sent the request and changed nothing by itself.
  EXPECT_EQ(tree.Rows().rowCount(), shown_before);
  // These checks come straight after the click, before Qt's events are processed again, so no
  // snapshot from the window can have been drawn yet.
  EXPECT_LT(tree.Rows().RowAt(0).row.level, 0);
  const auto expanded = SentOfKind(rt::InputKind::NodeExpanded);
  ASSERT_EQ(expanded.size(), 1u);
  // The request names the row by its number, which starts at 1, though the box was found by index
  // 0. A click on the box must also leave the selection alone, so no RowSelected goes with it.
  EXPECT_EQ(expanded.front().row, 1);
  EXPECT_TRUE(SentOfKind(rt::InputKind::RowSelected).empty());

  // The window's thread flipped the level in its rows; the next snapshot shows the children.
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Expanded, kTree));
  const WindowRecord record = log_.Find(kEveryProcedure, rt::event::Expanded, kTree).front();
  EXPECT_EQ(record.event.row, 1);
  EXPECT_EQ(record.level, 1);
  // The event is logged before the new snapshot is necessarily on screen, so the row count is
  // waited for. With the node open, index 1 holds row 2, where row 4 stood before.
  ASSERT_TRUE(program_->WaitFor([&] { return tree.Rows().rowCount() == shown_before + 2; }));
  EXPECT_EQ(tree.Rows().RowAt(1).number, 2);

  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.BoxRect(0).center());
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Contracted, kTree));
  EXPECT_EQ(log_.Find(kEveryProcedure, rt::event::Contracted, kTree).front().level, -1);
  EXPECT_TRUE(program_->WaitFor([&] { return tree.Rows().rowCount() == shown_before; }));
}

// A selection made by the program travels from the window's thread to the screen. If drawing it
// counted as a person's choice, it would be sent back and raise NewSelection for something nobody
// did.
TEST_F(DisplayTest, AProgramSelectionShowsWithoutComingBackAsInput) {
  QTest::mouseClick(&Control<QPushButton>(kSelectFifth), Qt::LeftButton);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kSelectFifth));
  TreeListControl& tree = Tree();
  ASSERT_TRUE(program_->WaitFor([&] {
    return tree.currentIndex().isValid() &&
           tree.Rows().RowAt(tree.currentIndex().row()).number == 5;
  }));
  // Nothing can be waited for when the point is that nothing comes. Settling first gives a stray
  // message time to be sent and handled; without it the empty checks could pass too early.
  ASSERT_TRUE(program_->Settle());
  EXPECT_TRUE(SentOfKind(rt::InputKind::RowSelected).empty());
  EXPECT_TRUE(log_.Find(kEveryProcedure, rt::event::NewSelection).empty());
}

TEST_F(DisplayTest, APersonsSelectionReachesTheWindowOnce) {
  TreeListControl& tree = Tree();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                    tree.visualRect(tree.model()->index(2, 0)).center());
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::NewSelection, kTree));
  // The first NewSelection ends the wait above, so a duplicate might still be on its way. Settling
  // lets it arrive before the events are counted.
  ASSERT_TRUE(program_->Settle());
  const auto selections = log_.Find(kEveryProcedure, rt::event::NewSelection, kTree);
  ASSERT_EQ(selections.size(), 1u);
  EXPECT_EQ(selections.front().selected, tree.Rows().RowAt(2).number);
}

// How an entry's text gets committed.
struct CommitCase {
  const char* name;
  // Gets the test as well as the entry, because a commit may need another control, as when the
  // focus moves away.
  std::function<void(QWidget& entry, DisplayTest& test)> commit;
};

class EntryCommitTest : public DisplayTest, public ::testing::WithParamInterface<CommitCase> {
 protected:
  // The variable belongs to the window's thread, so the test posts kReport there and reads the
  // value from the record that the window logs. The reports are counted before posting because the
  // test asks twice: without the count, the second wait would end at once on the first report and
  // return its old text.
  std::string FindAsTheWindowSeesIt() {
    const std::size_t reports = log_.Find(kEveryProcedure, kReport).size();
    EXPECT_TRUE(program_->Post(kReport, ThreadOf(kEveryProcedure)));
    EXPECT_TRUE(
        program_->WaitFor([&] { return log_.Find(kEveryProcedure, kReport).size() > reports; }));
    return log_.Find(kEveryProcedure, kReport).back().find;
  }
};

// Typing and committing are separate messages. Each key sends EntryEdited, six for "presta", yet
// the window's variable stays empty until Enter or the loss of focus sends a single
// EntryCommitted.
TEST_P(EntryCommitTest, TypedTextReachesTheVariableOnlyWhenCommitted) {
  auto& entry = Control<EntryControl>(kFind);
  entry.setFocus();
  QTest::keyClicks(&entry, QStringLiteral("presta"));
  ASSERT_TRUE(program_->Settle());
  EXPECT_EQ(SentOfKind(rt::InputKind::EntryEdited).size(), 6u);
  EXPECT_EQ(FindAsTheWindowSeesIt(), "");

  GetParam().commit(entry, *this);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kFind));
  EXPECT_EQ(log_.Find(kEveryProcedure, rt::event::Accepted, kFind).front().find, "presta");
  EXPECT_EQ(FindAsTheWindowSeesIt(), "presta");
  EXPECT_EQ(SentOfKind(rt::InputKind::EntryCommitted).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Commits, EntryCommitTest,
                         ::testing::Values(CommitCase{"Enter",
                                                      [](QWidget& entry, DisplayTest&) {
                                                        QTest::keyClick(&entry, Qt::Key_Return);
                                                      }},
                                           CommitCase{
                                               "FocusLeaving",
                                               [](QWidget&, DisplayTest& test) {
                                                 // The focus is moved by a call and not by a click,
                                                 // which would also toggle the check box and add an
                                                 // event of its own.
                                                 test.Control<CheckControl>(kExact).setFocus();
                                               }}),
                         test_support::RowName);

TEST_F(DisplayTest, ACheckBoxReachesItsVariable) {
  auto& check = Control<CheckControl>(kExact);
  QTest::mouseClick(&check, Qt::LeftButton);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kExact));
  const auto checked = SentOfKind(rt::InputKind::BoxChecked);
  ASSERT_EQ(checked.size(), 1u);
  EXPECT_TRUE(checked.front().checked);
  // Lets the snapshots that follow the event be drawn, so the check below sees the box as the
  // window left it and not just as the click did.
  ASSERT_TRUE(program_->Settle());
  EXPECT_TRUE(check.isChecked());
}

// A menu entry tried with its mnemonic in the open menu.
struct MenuCase {
  const char* name;
  int field;
  Qt::Key mnemonic;
  // Whether the entry is expected to be shown and enabled, and so to send its event when its
  // mnemonic is pressed.
  bool chosen;
};

class MenuEntryTest : public DisplayTest, public ::testing::WithParamInterface<MenuCase> {
 protected:
  // Opens the File menu and presses one key in it. popup() returns at once, unlike exec(), so the
  // test can go on to wait for the menu and send the key. The final hide() closes a menu that the
  // key left open, so that the next call starts from a closed one.
  void Press(Qt::Key mnemonic) {
    QMenu* menu = Frame().Menus().Action(kFileMenu)->menu();
    menu->popup(Frame().mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(program_->WaitFor([&] { return menu->isVisible(); }));
    // A mnemonic that chooses an entry does so at once and closes the menu; any other leaves it
    // open.
    QTest::keyClick(menu, mnemonic);
    menu->hide();
  }
};

TEST_P(MenuEntryTest, OnlyAnEntryThatIsShownAndEnabledCanBeChosen) {
  const MenuCase& entry = GetParam();
  QAction* action = Frame().Menus().Action(entry.field);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->isVisible() && action->isEnabled(), entry.chosen);
  Press(entry.mnemonic);
  // Choosing "Nada" after the entry tried: once its event arrives, anything the entry sent would
  // have arrived before it.
  Press(Qt::Key_N);
  // When the entry tried is "Nada" itself, both presses choose it and two events are due. For the
  // disabled and hidden entries only the second press counts, so one is due.
  const std::size_t sentinels = entry.field == kNothing ? 2 : 1;
  ASSERT_TRUE(program_->WaitFor([&] {
    return log_.Find(kFrameProcedure, rt::event::Accepted, kNothing).size() == sentinels;
  }));
  EXPECT_EQ(log_.Find(kFrameProcedure, rt::event::Accepted, entry.field).size(),
            entry.chosen ? 2u : 0u);
  // Counts what the display sent as well as what the window received, so an entry that was sent
  // and then dropped on the way would still be noticed.
  int sent = 0;
  for (const auto& input : SentOfKind(rt::InputKind::MenuChosen))
    sent += input.field == entry.field;
  EXPECT_EQ(sent, entry.chosen ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuEntryTest,
                         ::testing::Values(MenuCase{"Enabled", kNothing, Qt::Key_N, true},
                                           MenuCase{"Disabled", kDisabledEntry, Qt::Key_D, false},
                                           MenuCase{"Hidden", kHiddenEntry, Qt::Key_L, false}),
                         test_support::RowName);

// Alt+F11 is pressed before Alt+F12, so by the time the alerted key's event arrives the other has
// already been handled. One KeyPressed in all shows that the display itself held back the key that
// is not alerted.
TEST_F(DisplayTest, AnAlertedKeyReachesTheWindowAsItsCodeAndAnUnalertedOneDoesNot) {
  auto& entry = Control<EntryControl>(kFind);
  entry.setFocus();
  QTest::keyClick(&entry, Qt::Key_F11, Qt::AltModifier);
  QTest::keyClick(&entry, Qt::Key_F12, Qt::AltModifier);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::AlertKey));
  ASSERT_TRUE(program_->Settle());
  const auto alerts = log_.Find(kEveryProcedure, rt::event::AlertKey);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts.front().event.key_code, rt::key::AltF12);
  const auto keys = SentOfKind(rt::InputKind::KeyPressed);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys.front().key, rt::key::AltF12);
  // The alerted key is the window's: the entry never got it as typing.
  EXPECT_TRUE(SentOfKind(rt::InputKind::EntryEdited).empty());
}

// Gives the first message box that is visible, or null when there is none. Hidden boxes are passed
// over, since a widget can outlive its time on screen.
QMessageBox* OpenMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
      return box;
  }
  return nullptr;
}

TEST_F(DisplayTest, AMessageBoxAnswerReachesTheAskingThread) {
  QTest::mouseClick(&Control<QPushButton>(kAsk), Qt::LeftButton);
  QMessageBox* box = nullptr;
  // The box appears some time after the click, because the window's thread has to handle the click
  // and ask first. The condition keeps the pointer it finds for the checks below.
  ASSERT_TRUE(program_->WaitFor([&] { return (box = OpenMessageBox()) != nullptr; }));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Pregunta"));
  EXPECT_EQ(box->text(), QStringLiteral("\u00bfSeguimos?\nSegunda l\u00ednea"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);

  // Yes is clicked although No is the default, so the answer logged can only come from the click.
  QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kAsk));
  const WindowRecord asked = log_.Find(kEveryProcedure, rt::event::Accepted, kAsk).front();
  EXPECT_EQ(asked.answer, rt::button::Yes);
  EXPECT_EQ(asked.thread, ThreadOf(kEveryProcedure));
}

TEST_F(DisplayTest, ResizingAWindowSendsItsSizeInDialogUnits) {
  QWidget& shell = *Every().Shell();
  shell.resize(shell.size() + QSize(40, 26));
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Sized));
  // The expected size is worked out from the form as it stands after the resize, not from the
  // shell that was resized, and is converted from pixels with the form's own units.
  const rt::Size expected = Form().Units().Units(Form().size());
  const auto resized = SentOfKind(rt::InputKind::Resized);
  ASSERT_FALSE(resized.empty());
  // The last message is compared, as one resize may be reported in several steps.
  EXPECT_EQ(resized.back().width, expected.width);
  EXPECT_EQ(resized.back().height, expected.height);
  EXPECT_GT(expected.width, 211);
}

TEST_F(DisplayTest, ActivatingAWindowMakesItsThreadTheActiveOne) {
  // Read before the second window opens, while the procedure still has a single window and its
  // thread is unambiguous.
  const rt::ThreadNumber first = ThreadOf(kEveryProcedure);
  EXPECT_EQ(program_->ActiveThread(), first);
  QAction* another = Frame().Menus().Action(kAnother);
  another->trigger();
  // Window() gives the newest window of the procedure, so a result other than every_ means that
  // the second one is on screen.
  ASSERT_TRUE(program_->WaitFor([&] { return program_->Window(kEveryProcedure) != every_; }));
  ASSERT_TRUE(program_->Settle());
  const rt::ThreadNumber second = program_->ActiveThread();
  EXPECT_NE(second, first);
  EXPECT_NE(second, 1);

  Frame().Area().setActiveSubWindow(Every().SubWindow());
  ASSERT_TRUE(program_->WaitFor([&] { return program_->ActiveThread() == first; }));
  EXPECT_FALSE(log_.Find(kEveryProcedure, rt::event::GainFocus).empty());
}

// Two windows of the same procedure are open when the frame closes, so the test covers more than
// the window the fixture starts with. Finished is waited for before Join, which keeps Qt's events
// flowing while the threads wind down.
TEST_F(DisplayTest, ClosingTheFrameEndsEveryWindowThread) {
  Frame().Menus().Action(kAnother)->trigger();
  ASSERT_TRUE(program_->WaitFor([&] { return program_->Window(kEveryProcedure) != every_; }));
  Frame().close();
  ASSERT_TRUE(program_->WaitFor([&] { return program_->Finished(); }));
  EXPECT_EQ(program_->Join(), 0);
  EXPECT_TRUE(EveryThreadEnded());
  int windows = 0;
  for (const WindowRecord& record : log_.Records())
    windows += record.ended && record.procedure == kEveryProcedure;
  EXPECT_EQ(windows, 2);
  // The threads can end before the screen has drawn their last changes, so the windows are waited
  // for instead of being checked at once.
  ASSERT_TRUE(program_->WaitFor([&] { return GetScreen().Windows().empty(); }));
}

}  // namespace
}  // namespace qtdisplay::testing
