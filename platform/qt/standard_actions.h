#pragma once

#include "platform/runtime/window/window_definition.h"

class QMessageBox;
class QWidget;

namespace qtdisplay {

// Cut, copy or paste on the control that has the focus: an entry edits its text; a list or
// drop-down list copies its current row (and cuts nothing, pastes nothing). Any other control
// ignores them.
void ClipboardAction(QWidget* focus, rt::StandardAction action);

// The short help on how to use help, not yet shown.
QMessageBox* MakeHelpOnHelp(QWidget* parent);

}  // namespace qtdisplay
