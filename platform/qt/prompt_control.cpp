/*
 * Sets the widget's text from the snapshot's CP1252 text at each ShowState call.
 */
#include "platform/qt/prompt_control.h"

#include "platform/qt/text.h"

namespace qtdisplay {

void PromptControl::ShowState(const rt::ControlSnapshot& control) {
  setText(FromCp1252(control.text));
}

}  // namespace qtdisplay
