/*
 * Turns a Qt key and its modifiers into the single int the runtime uses for a key press.
 * KeyCodeFor takes the bare key's number from KeyNumber and adds the Shift, Ctrl and Alt bits to
 * it. Both functions return 0 for a key without a number, and neither keeps state.
 */
#include "platform/qt/key_codes.h"

#include "platform/runtime/core/keycodes.h"

namespace qtdisplay {
namespace {

// Keys are numbered as the program's key codes always were: letters and digits by their upper-case
// character, the others by the old desktop's virtual-key numbers.
int KeyNumber(int qt_key) {
  // Qt numbers its letter keys in sequence, so the offset carries over: Qt::Key_C gives 'A' + 2,
  // which is 'C'.
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return rt::key::F1 + (qt_key - Qt::Key_F1);
  switch (qt_key) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; the Shift bit tells it from Tab.
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return rt::key::Enter;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_Escape:
      return rt::key::Escape;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

}  // namespace

int KeyCodeFor(int qt_key, Qt::KeyboardModifiers modifiers) {
  const int number = KeyNumber(qt_key);
  // Leaving before the modifiers are added keeps Shift alone at 0 instead of a bare ShiftPressed
  // bit.
  if (number == 0) return 0;
  int code = number;
  if (modifiers & Qt::ShiftModifier) code |= rt::key::ShiftPressed;
  if (modifiers & Qt::ControlModifier) code |= rt::key::CtrlPressed;
  if (modifiers & Qt::AltModifier) code |= rt::key::AltPressed;
  return code;
}

}  // namespace qtdisplay
