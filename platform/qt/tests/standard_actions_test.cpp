// The runtime's own menu actions, which the display carries out, and modal windows.
#include <QClipboard>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QTest>

#include "platform/qt/entry_control.h"
#include "platform/qt/tests/display_fixture.h"

namespace qtdisplay::testing {
namespace {

// Finds an open dialog by its type, since the display creates it and the test holds no pointer.
// Hidden dialogs are passed over because a closed one may still exist; the result is null when
// none is showing, which lets callers poll it through WaitFor.
template <typename Dialog>
Dialog* Open() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible())
      return dialog;
  }
  return nullptr;
}

TEST_F(DisplayTest, PrintSetupShowsThePageSetupDialog) {
  Frame().Menus().Action(kPrintSetup)->trigger();
  QPageSetupDialog* dialog = nullptr;
  // The assignment inside the condition keeps the pointer from the poll that succeeded for use
  // after the wait.
  ASSERT_TRUE(program_->WaitFor([&] { return (dialog = Open<QPageSetupDialog>()) != nullptr; }));
  dialog->reject();
  // The window never hears of it: the runtime carried the entry out.
  ASSERT_TRUE(program_->Settle());
  // An absence proves something only once pending work is done, hence the Settle before this look
  // at the log.
  EXPECT_TRUE(log_.Find(kFrameProcedure, rt::event::Accepted, kPrintSetup).empty());
}

TEST_F(DisplayTest, HelpOnHelpExplainsHelp) {
  Frame().Menus().Action(kHelpOnHelp)->trigger();
  QMessageBox* box = nullptr;
  ASSERT_TRUE(program_->WaitFor([&] { return (box = Open<QMessageBox>()) != nullptr; }));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("C\u00f3mo usar la Ayuda"));
  box->accept();
}

TEST_F(DisplayTest, TileAndCascadeArrangeTheChildWindows) {
  Frame().Menus().Action(kAnother)->trigger();
  // One child is already open, so the new one makes two, the least that tiling and cascading need
  // to show a difference.
  ASSERT_TRUE(program_->WaitFor([&] { return Frame().Area().subWindowList().size() == 2; }));
  ASSERT_TRUE(program_->Settle());
  Frame().Menus().Action(kTile)->trigger();
  ASSERT_TRUE(program_->WaitFor([&] {
    const auto children = Frame().Area().subWindowList();
    // Tiled means that the two rectangles together fill the viewport exactly and share no pixel;
    // either check alone would accept a gap or an overlap.
    return children[0]->geometry().united(children[1]->geometry()) ==
               Frame().Area().viewport()->rect() &&
           !children[0]->geometry().intersects(children[1]->geometry());
  }));
  Frame().Menus().Action(kCascade)->trigger();
  ASSERT_TRUE(program_->WaitFor([&] {
    const auto children = Frame().Area().subWindowList();
    // Cascaded windows overlap but start at different points. This cannot hold by chance
    // beforehand, because the tiled ones did not intersect.
    return children[0]->geometry().intersects(children[1]->geometry()) &&
           children[0]->pos() != children[1]->pos();
  }));
}

TEST_F(DisplayTest, CutCopyAndPasteWorkOnTheFocusedEntry) {
  auto& entry = Control<EntryControl>(kFind);
  entry.setFocus();
  // The edit actions work on the focused widget, so triggering them before the focus arrives could
  // miss the entry.
  ASSERT_TRUE(program_->WaitFor([&] { return entry.hasFocus(); }));
  QTest::keyClicks(&entry, QStringLiteral("abono"));
  entry.selectAll();
  Frame().Menus().Action(kCopy)->trigger();
  ASSERT_TRUE(program_->WaitFor(
      [] { return QApplication::clipboard()->text() == QStringLiteral("abono"); }));
  // Copy leaves the selection in place, so Cut still has the whole text to remove.
  Frame().Menus().Action(kCut)->trigger();
  ASSERT_TRUE(program_->WaitFor([&] { return entry.text().isEmpty(); }));
  Frame().Menus().Action(kPaste)->trigger();
  // Pasting twice into the emptied entry gives "abonoabono", which shows that both actions ran and
  // that the second added to the first.
  Frame().Menus().Action(kPaste)->trigger();
  ASSERT_TRUE(program_->WaitFor([&] { return entry.text() == QStringLiteral("abonoabono"); }));
  // Pasting is typing: the window holds the text as typed, and Enter commits it.
  QTest::keyClick(&entry, Qt::Key_Return);
  ASSERT_TRUE(WaitForEvent(kEveryProcedure, rt::event::Accepted, kFind));
  // The record's text comes from the variable bound to the entry, read while the window handled
  // the event, not from the widget itself.
  EXPECT_EQ(log_.Find(kEveryProcedure, rt::event::Accepted, kFind).back().find, "abonoabono");
}

TEST_F(DisplayTest, AModalWindowIsAModalDialogOverTheFrame) {
  Frame().Menus().Action(kModal)->trigger();
  rt::WindowId modal = 0;
  // The window opens on its own thread, and its id stays 0 until it is known.
  ASSERT_TRUE(program_->WaitFor([&] { return (modal = program_->Window(kModalProcedure)) != 0; }));
  auto* dialog = qobject_cast<QDialog*>(GetScreen().Child(modal)->Shell());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(program_->WaitFor([&] { return dialog->isVisible(); }));
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->parentWidget(), &Frame());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ventana modal"));

  // Escape asks the window to close; its thread closes it and ends.
  QTest::keyClick(dialog, Qt::Key_Escape);
  ASSERT_TRUE(program_->WaitFor([&] { return program_->Window(kModalProcedure) == 0; }));
  // The window can be gone before its thread has logged its end, so the two are waited for
  // separately.
  ASSERT_TRUE(program_->WaitFor([&] {
    for (const WindowRecord& record : log_.Records()) {
      if (record.procedure == kModalProcedure && record.ended) return true;
    }
    return false;
  }));
}

}  // namespace
}  // namespace qtdisplay::testing
