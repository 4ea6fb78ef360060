// A sibling program's window on the Qt display, offscreen: a window of its own that says which
// program it is and whom it was started for, closed with "Cerrar".
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "platform/qt/child_view.h"
#include "platform/qt/tests/qt_program.h"
#include "suite/siblings/sibling_window.h"

namespace siblings {
namespace {

// Follows the window through its life: it opens, its title and four lines are read, and a click on
// the button ends the program. The user's name has an accent so that the conversion from UTF-8 to
// Windows-1252 and on to Qt's Unicode text is exercised.
TEST(SiblingWindowOnQtTest, OpensAsAWindowOfItsOwnTitledWithTheProgramAndClosesWithCerrar) {
  const SiblingProgram program{"DRAV.exe", "Prestamos"};
  const Login login{.user = "Jos\xC3\xA9", .step = "1", .group = "USR", .company = "01"};
  // ShowSiblingWindow returns only when the window is closed, so the 0 that Join gives at the end
  // shows that the click closed it.
  qtdisplay::testing::QtProgram shown([&] {
    ShowSiblingWindow(program, login);
    return 0;
  });
  // Looks the window up by its label, the program's name, and not by its caption "Prestamos".
  // Waiting for the painting keeps the checks below from running on a half-built window.
  ASSERT_TRUE(shown.WaitFor(
      [&] { return shown.Window("DRAV.exe") != 0 && shown.GetScreen().EveryWindowPainted(); }));
  qtdisplay::ChildView& view = *shown.GetScreen().Child(shown.Window("DRAV.exe"));
  // The definition asks for an MdiChild; no subwindow here means that it is shown on its own, not
  // inside a frame.
  EXPECT_EQ(view.SubWindow(), nullptr);
  EXPECT_TRUE(view.Shell()->isWindow()) << "a window of its own on the desktop";
  EXPECT_TRUE(view.Shell()->isVisible());
  EXPECT_EQ(view.Shell()->windowTitle(), QStringLiteral("Prestamos"));

  std::vector<QString> lines;
  for (const int field : {kProgramPrompt, kUserPrompt, kGroupPrompt, kCompanyPrompt}) {
    auto* prompt = qobject_cast<QLabel*>(view.Form()->ControlWidget(field));
    // Stops the test before a null prompt is used on the next line.
    ASSERT_NE(prompt, nullptr) << field;
    lines.push_back(prompt->text());
  }
  EXPECT_EQ(lines, (std::vector<QString>{
                       QStringLiteral("Programa DRAV.exe"), QString::fromUtf8("Usuario José"),
                       QStringLiteral("Grupo USR"), QString::fromUtf8("Compañía 01")}));

  auto* close = qobject_cast<QPushButton*>(view.Form()->ControlWidget(kCloseButton));
  ASSERT_NE(close, nullptr);
  // The "&" belongs to the button's text: Qt takes it as the mark of the access key.
  EXPECT_EQ(close->text(), QStringLiteral("&Cerrar"));
  QTest::mouseClick(close, Qt::LeftButton);
  // The click only starts the closing, so the test waits for the program to finish before it
  // joins.
  ASSERT_TRUE(shown.WaitFor([&] { return shown.Finished(); }));
  EXPECT_EQ(shown.Join(), 0);
}

}  // namespace
}  // namespace siblings
