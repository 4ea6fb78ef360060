// The frame's menu bar from the keyboard: F10 or Alt alone drops its first menu down, and a menu
// entry is chosen with Return.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/qt/tests/display_fixture.h"

namespace qtdisplay::testing {
namespace {

QMenu* OpenMenu() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
      return menu;
  }
  return nullptr;
}

TEST_F(DisplayTest, F10DropsTheFirstMenuDownAndReturnChoosesItsEntry) {
  QMenuBar* bar = Frame().menuBar();
  QTest::keyClick(Tree().viewport(), Qt::Key_F10);
  QMenu* menu = nullptr;
  ASSERT_TRUE(program_->WaitFor([&] { return (menu = OpenMenu()) != nullptr; }));
  EXPECT_EQ(bar->activeAction(), bar->actions().front());
  EXPECT_EQ(menu->menuAction(), bar->actions().front());
  QTest::keyClick(menu, Qt::Key_Return);
  ASSERT_TRUE(program_->WaitFor([this] {
    const std::vector<rt::InputMessage> chosen = SentOfKind(rt::InputKind::MenuChosen);
    return !chosen.empty() && chosen.front().field == kAnother;
  })) << "Return chose the first entry of the menu";
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(DisplayTest, AltAloneOpensTheMenuBarAndAltWithAnotherKeyDoesNot) {
  QMenuBar* bar = Frame().menuBar();
  ASSERT_EQ(bar->activeAction(), nullptr);
  // As a window system reports it: the press of a modifier without the modifier, or with it.
  for (const Qt::KeyboardModifiers held :
       {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier)}) {
    QTest::keyPress(Tree().viewport(), Qt::Key_Alt, held);
    QTest::keyPress(Tree().viewport(), Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(Tree().viewport(), Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(Tree().viewport(), Qt::Key_Alt, Qt::NoModifier);
    ASSERT_TRUE(program_->Settle());
    EXPECT_EQ(OpenMenu(), nullptr) << "Alt with another key";

    QTest::keyPress(Tree().viewport(), Qt::Key_Alt, held);
    QTest::keyRelease(Tree().viewport(), Qt::Key_Alt, Qt::NoModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(program_->WaitFor([&] { return (menu = OpenMenu()) != nullptr; }));
    EXPECT_EQ(bar->activeAction(), bar->actions().front());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    ASSERT_TRUE(program_->WaitFor([] { return OpenMenu() == nullptr; }));
  }
}

}  // namespace
}  // namespace qtdisplay::testing
