#pragma once

#include <functional>

#include "platform/runtime/core/input.h"
#include "platform/runtime/window/snapshot.h"

class QWidget;

namespace qtdisplay {

// Sends one input message to the window that a control belongs to.
using Sender = std::function<void(rt::InputMessage)>;

inline rt::InputMessage MakeInput(rt::InputKind kind, int field, int row = 0) {
  rt::InputMessage input;
  input.kind = kind;
  input.field = field;
  input.row = row;
  return input;
}

// One control of a window on screen. The form places every control, enables and hides it and gives
// it its font, colours, tips and accessible texts; the control itself shows what only its kind has.
class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual QWidget* Widget() = 0;
  virtual void ShowState(const rt::ControlSnapshot& control) = 0;
};

}  // namespace qtdisplay
