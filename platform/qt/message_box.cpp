/*
 * Builds a Qt message box from the runtime's request and turns the button clicked in it back into
 * the runtime's button bit. MakeMessageBox and AnswerOf read the same kButtons table in opposite
 * directions, so a button added there works both ways. AnswerOf has a click to read only after the
 * person has answered.
 */
#include "platform/qt/message_box.h"

#include <QAbstractButton>
#include <array>
#include <utility>

#include "platform/qt/text.h"

namespace qtdisplay {
namespace {

constexpr std::array<std::pair<unsigned, QMessageBox::StandardButton>, 7> kButtons{{
    {rt::button::Ok, QMessageBox::Ok},
    {rt::button::Yes, QMessageBox::Yes},
    {rt::button::No, QMessageBox::No},
    {rt::button::Abort, QMessageBox::Abort},
    {rt::button::Retry, QMessageBox::Retry},
    {rt::button::Ignore, QMessageBox::Ignore},
    {rt::button::Cancel, QMessageBox::Cancel},
}};

QMessageBox::Icon IconOf(rt::MessageIcon icon) {
  switch (icon) {
    case rt::MessageIcon::Information:
      return QMessageBox::Information;
    case rt::MessageIcon::Question:
      return QMessageBox::Question;
    case rt::MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case rt::MessageIcon::Hand:
      return QMessageBox::Critical;
    case rt::MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QMessageBox* MakeMessageBox(const rt::MessageRequest& request, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(FromCp1252(request.caption));
  // Without this, Qt would guess the format and could render a message that contains tags as rich
  // text.
  box->setTextFormat(Qt::PlainText);
  box->setText(FromCp1252(request.text).replace(QLatin1Char('|'), QLatin1Char('\n')));
  box->setIcon(IconOf(request.icon));
  QMessageBox::StandardButtons buttons;
  for (const auto& [bit, standard] : kButtons) {
    if (request.buttons & bit) buttons |= standard;
  }
  // A request with none of the table's bits still gets a button to close the box with.
  if (buttons == QMessageBox::NoButton) buttons = QMessageBox::Ok;
  box->setStandardButtons(buttons);
  for (const auto& [bit, standard] : kButtons) {
    // A default that is not among the shown buttons is skipped: Cancel asked for in a Yes/No box
    // sets nothing.
    if (request.default_button == bit && (buttons & standard)) box->setDefaultButton(standard);
  }
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

unsigned AnswerOf(const QMessageBox& box, unsigned fallback) {
  QAbstractButton* clicked = box.clickedButton();
  if (clicked == nullptr) return fallback;
  const QMessageBox::StandardButton standard = box.standardButton(clicked);
  for (const auto& [bit, button] : kButtons) {
    if (button == standard) return bit;
  }
  return fallback;
}

}  // namespace qtdisplay
