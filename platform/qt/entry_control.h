#pragma once

#include <QLineEdit>
#include <string>

#include "platform/qt/control_view.h"
#include "platform/qt/echo_filter.h"

namespace qtdisplay {

// An entry: what the person types goes to the window as it is typed (kept there, not yet in the
// variable) and is committed with Enter, or when the focus leaves an entry whose text has changed.
class EntryControl final : public QLineEdit, public ControlView {
 public:
  EntryControl(int field, Sender send, QWidget* parent);
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;

 private:
  void Commit();

  int field_;
  Sender send_;
  EchoFilter<std::string> text_;
  // The text the window holds as committed, as far as the screen knows.
  std::string committed_;
};

}  // namespace qtdisplay
