#pragma once

#include <QMessageBox>

#include "platform/runtime/core/message.h"

namespace qtdisplay {

// A message box as the program asked for it: caption, text ("|" starts a new line), icon, buttons
// and default button. It is application-modal and not yet shown.
QMessageBox* MakeMessageBox(const rt::MessageRequest& request, QWidget* parent);
// The button bit of the button the person chose, `fallback` when the box closed without one.
unsigned AnswerOf(const QMessageBox& box, unsigned fallback);

}  // namespace qtdisplay
