/*
 * A push button that sends its field number when clicked and takes its text and icon from
 * snapshots.
 */
#include "platform/qt/button_control.h"

#include "platform/qt/images.h"
#include "platform/qt/text.h"

namespace qtdisplay {

ButtonControl::ButtonControl(int field, Sender send, Images& images, QWidget* parent)
    : QPushButton(parent), images_(images) {
  // Inside a dialog, Qt would otherwise make it an auto-default button that Enter can press.
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [field, send = std::move(send)] {
    send(MakeInput(rt::InputKind::ButtonPressed, field));
  });
}

void ButtonControl::ShowState(const rt::ControlSnapshot& control) {
  setText(FromCp1252(control.text));
  if (control.icon == icon_) return;
  icon_ = control.icon;
  const QPixmap pixmap = images_.Pixmap(icon_);
  setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
  if (!pixmap.isNull()) setIconSize(pixmap.size());
}

}  // namespace qtdisplay
