#pragma once

#include <QComboBox>
#include <QStringList>

#include "platform/qt/control_view.h"
#include "platform/qt/echo_filter.h"

namespace qtdisplay {

// A drop-down list of every row of its queue, in queue order, that shows its given number of rows
// when dropped.
class DropListControl final : public QComboBox, public ControlView {
 public:
  DropListControl(int field, Sender send, QWidget* parent);
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;

 private:
  QStringList texts_;
  EchoFilter<int> selected_;
};

}  // namespace qtdisplay
