#pragma once

#include <QLabel>
#include <QMainWindow>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/runtime/window/snapshot.h"

namespace qtdisplay {

// The frame's status bar: one panel per zone of the definition, -1 taking the width left over and
// the others their width in dialog units. While a menu entry is highlighted its status-bar text
// covers the whole bar, as the old desktop's simple mode did. A frame without zones gets no status
// bar.
class StatusZones {
 public:
  explicit StatusZones(QMainWindow& frame) : frame_(frame) {}
  void Show(const rt::WindowSnapshot& snapshot, const DialogUnits& units);
  QLabel* Zone(std::size_t zone) const { return zone < labels_.size() ? labels_[zone] : nullptr; }

 private:
  QMainWindow& frame_;
  std::vector<int> widths_;
  std::vector<QLabel*> labels_;
};

}  // namespace qtdisplay
