/*
 * Declares the check box as Qt widget and ControlView in one object, with a filter that remembers
 * the ticks already sent to the window.
 */
#pragma once

#include <QCheckBox>

#include "platform/qt/control_view.h"
#include "platform/qt/echo_filter.h"

namespace qtdisplay {

class CheckControl final : public QCheckBox, public ControlView {
 public:
  CheckControl(int field, Sender send, QWidget* parent);
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;

 private:
  EchoFilter<bool> checked_;
};

}  // namespace qtdisplay
