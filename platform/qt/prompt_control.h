/*
 * A read-only text control: the label is its own view widget, and ShowState refreshes it from a
 * snapshot.
 */
#pragma once

#include <QLabel>

#include "platform/qt/control_view.h"

namespace qtdisplay {

class PromptControl final : public QLabel, public ControlView {
 public:
  explicit PromptControl(QWidget* parent) : QLabel(parent) {}
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;
};

}  // namespace qtdisplay
