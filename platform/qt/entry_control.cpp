/*
 * A line edit that sends each edit as EntryEdited and the finished text as EntryCommitted, both
 * converted to code page 1252, and redraws only when the filter finds that the window changed the
 * text.
 */
#include "platform/qt/entry_control.h"

#include "platform/qt/text.h"

namespace qtdisplay {

EntryControl::EntryControl(int field, Sender send, QWidget* parent)
    : QLineEdit(parent), field_(field), send_(std::move(send)) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
    rt::InputMessage input = MakeInput(rt::InputKind::EntryEdited, field_);
    input.text = ToCp1252(typed);
    text_.Sent(input.text);
    send_(std::move(input));
  });
  connect(this, &QLineEdit::returnPressed, this, &EntryControl::Commit);
  // Enter emits returnPressed before editingFinished; Commit has set committed_ by then, so the
  // same text is not committed twice.
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (ToCp1252(text()) != committed_) Commit();
  });
}

void EntryControl::Commit() {
  rt::InputMessage input = MakeInput(rt::InputKind::EntryCommitted, field_);
  input.text = ToCp1252(text());
  committed_ = input.text;
  text_.Sent(input.text);
  send_(std::move(input));
}

void EntryControl::ShowState(const rt::ControlSnapshot& control) {
  if (!text_.Shows(control.text)) return;
  committed_ = control.text;
  setText(FromCp1252(control.text));
}

}  // namespace qtdisplay
