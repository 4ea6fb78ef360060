// Qt's own texts in the program's language: the buttons of its message boxes and the print setup
// dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <memory>

#include "platform/qt/message_box.h"
#include "platform/runtime/core/message.h"

namespace qtdisplay::testing {
namespace {

// QAbstractButton::text() returns a copy, so removing the shortcut marks leaves the button itself
// unchanged: "&Cancelar" compares as "Cancelar".
QString Shown(const QAbstractButton* button) { return button->text().remove(QLatin1Char('&')); }

// Pairs the runtime's bit for a button with Qt's name for the same button and the label expected
// on it, in UTF-8.
struct ButtonText {
  unsigned bit;
  QMessageBox::StandardButton standard;
  const char* spanish;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ButtonText; without
// it a failure would print the parameter as raw bytes.
void PrintTo(const ButtonText& row, std::ostream* out) { *out << row.spanish; }

class MessageBoxButtonTest : public ::testing::TestWithParam<ButtonText> {};

TEST_P(MessageBoxButtonTest, ReadsInSpanish) {
  rt::MessageRequest request;
  request.text = "texto";
  request.buttons = GetParam().bit;
  // The box has no parent that would delete it, so the unique_ptr is its one owner.
  const std::unique_ptr<QMessageBox> box(MakeMessageBox(request, nullptr));
  const QAbstractButton* button = box->button(GetParam().standard);
  // Asserted, not just expected, because the next line dereferences the button.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Shown(button), QString::fromUtf8(GetParam().spanish));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, MessageBoxButtonTest,
    ::testing::Values(ButtonText{rt::button::Ok, QMessageBox::Ok, "Aceptar"},
                      ButtonText{rt::button::Yes, QMessageBox::Yes, "Sí"},
                      ButtonText{rt::button::No, QMessageBox::No, "No"},
                      ButtonText{rt::button::Cancel, QMessageBox::Cancel, "Cancelar"},
                      ButtonText{rt::button::Abort, QMessageBox::Abort, "Interrumpir"},
                      ButtonText{rt::button::Retry, QMessageBox::Retry, "Reintentar"},
                      ButtonText{rt::button::Ignore, QMessageBox::Ignore, "Ignorar"}),
    [](const ::testing::TestParamInfo<ButtonText>& row) {
      // Test names must be unique and may hold only letters, digits and underscores. The index
      // ensures the first and the numbers the second; the Spanish labels would not do, as "Sí" has
      // an accent.
      return std::to_string(row.index) + "_" + std::to_string(row.param.bit);
    });

TEST(PrintSetupDialog, SaysNothingInEnglish) {
  QPrinter printer;
  QPageSetupDialog dialog(&printer);
  EXPECT_NE(dialog.windowTitle(), QStringLiteral("Page Setup"));
  for (const QString& english : {QStringLiteral("Paper"), QStringLiteral("Orientation"),
                                 QStringLiteral("Portrait"), QStringLiteral("Landscape")}) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      // Marks and colons are removed first, so a label such as "&Paper:" would still be caught as
      // "Paper".
      EXPECT_NE(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')), english);
    }
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      EXPECT_NE(Shown(button), english);
    }
  }
}

}  // namespace
}  // namespace qtdisplay::testing
