/*
 * A push button that is also a ControlView: clicks leave through a Sender, and snapshots come in
 * through ShowState.
 */
#pragma once

#include <QPushButton>
#include <string>

#include "platform/qt/control_view.h"

namespace qtdisplay {

class Images;

class ButtonControl final : public QPushButton, public ControlView {
 public:
  ButtonControl(int field, Sender send, Images& images, QWidget* parent);
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;

 private:
  Images& images_;
  std::string icon_;
};

}  // namespace qtdisplay
