/*
 * Keeps a tab widget in step with a sheet and its tabs. ShowTabs fills in the tabs and records
 * their fields in the same order, which is what lets TabIndex turn a field into a position.
 */
#include "platform/qt/sheet_control.h"

#include <QTabBar>
#include <algorithm>

#include "platform/qt/accessible_names.h"
#include "platform/qt/text.h"

namespace qtdisplay {

SheetControl::SheetControl(std::function<void()> tab_changed, QWidget* parent)
    : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this,
          [tab_changed = std::move(tab_changed)] { tab_changed(); });
}

void SheetControl::ShowState(const rt::ControlSnapshot& control) {
  // The person's choice of tab stays until the program chooses another one.
  if (!current_.Shows(control.selected) || control.selected < 1 || control.selected > count())
    return;
  // The sheet counts from 1 and Qt from 0, so a selected value of 3 makes index 2 current. Qt
  // emits currentChanged for this move as it does for a click, so tab_changed runs here too.
  setCurrentIndex(control.selected - 1);
}

void SheetControl::ShowTabs(const std::vector<const rt::ControlSnapshot*>& tabs) {
  while (count() < static_cast<int>(tabs.size())) addTab(new QWidget(this), QString());
  tab_fields_.clear();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const int index = static_cast<int>(i);
    tab_fields_.push_back(tabs[i]->field);
    setTabText(index, FromCp1252(tabs[i]->text));
    tabBar()->setAccessibleTabName(index, ControlName(*tabs[i]));
    setTabVisible(index, !tabs[i]->hidden);
    setTabEnabled(index, !tabs[i]->disabled);
  }
}

int SheetControl::TabIndex(int tab_field) const {
  auto it = std::find(tab_fields_.begin(), tab_fields_.end(), tab_field);
  return it == tab_fields_.end() ? -1 : static_cast<int>(it - tab_fields_.begin());
}

}  // namespace qtdisplay
