/*
 * A check box that sends a BoxChecked message on each click and takes its text from every
 * snapshot, but its tick only when the echo filter lets it through.
 */
#include "platform/qt/check_control.h"

#include "platform/qt/text.h"

namespace qtdisplay {

CheckControl::CheckControl(int field, Sender send, QWidget* parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::clicked, this, [this, field, send = std::move(send)](bool checked) {
    checked_.Sent(checked);
    rt::InputMessage input = MakeInput(rt::InputKind::BoxChecked, field);
    input.checked = checked;
    send(std::move(input));
  });
}

void CheckControl::ShowState(const rt::ControlSnapshot& control) {
  setText(FromCp1252(control.text));
  // setChecked does not emit clicked, so drawing a snapshot sends nothing back.
  if (checked_.Shows(control.checked)) setChecked(control.checked);
}

}  // namespace qtdisplay
