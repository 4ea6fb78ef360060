#pragma once

#include <QTabWidget>
#include <functional>
#include <vector>

#include "platform/qt/control_view.h"
#include "platform/qt/echo_filter.h"

namespace qtdisplay {

// A sheet and its tabs. The tab pages stay empty: the controls of a tab are placed on the form in
// window coordinates, as the definitions give them, and the form shows those of the current tab.
class SheetControl final : public QTabWidget, public ControlView {
 public:
  SheetControl(std::function<void()> tab_changed, QWidget* parent);
  QWidget* Widget() override { return this; }
  // The sheet's selected value is its current tab, counted from 1.
  void ShowState(const rt::ControlSnapshot& control) override;
  void ShowTabs(const std::vector<const rt::ControlSnapshot*>& tabs);
  // The tab's position on the sheet, -1 when the sheet has no such tab.
  int TabIndex(int tab_field) const;

 private:
  std::vector<int> tab_fields_;
  EchoFilter<int> current_;
};

}  // namespace qtdisplay
