#pragma once

#include <QListView>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/control_view.h"
#include "platform/qt/echo_filter.h"
#include "platform/qt/tree_row_delegate.h"
#include "platform/qt/tree_rows_model.h"

namespace qtdisplay {

class Images;

// A list, and the tree list in particular, as a flat list of the rows the snapshot shows. Clicking
// an expand box (or Right and Left on a node) asks the window to expand or contract the node and
// changes nothing on screen: the next snapshot shows the rows that the window's thread made
// visible. A person's selection goes to the window; the program's own selection, shown from a
// snapshot, does not come back as input. Double-click and Enter activate a row.
class TreeListControl final : public QListView, public ControlView {
 public:
  TreeListControl(int field, Sender send, Images& images, std::function<void()> painted,
                  QWidget* parent);
  QWidget* Widget() override { return this; }
  void ShowState(const rt::ControlSnapshot& control) override;

  const TreeRowsModel& Rows() const { return model_; }
  // The expand box of a shown row, in viewport coordinates; empty when the row has none.
  QRect BoxRect(int index) const;
  // The shown row marked as holding the selection, by its queue number, while the selected row is
  // under a contracted node; 0 otherwise.
  int MarkedRow() const { return marked_; }
  // True when the rows are drawn as a tree, false for a flat list.
  bool ShowsTree() const { return tree_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  // Screen readers hear of the current and the selected row from the accessible tree, which knows
  // where a row stands in the tree.
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

 private:
  // A selection that a person made.
  void Chosen(const QItemSelection& chosen);
  void SendRow(rt::InputKind kind, int index, int key = 0);
  void ShowSelection(int number, const std::vector<rt::RowSnapshot>& rows);
  int ShownHolder(int number, const std::vector<rt::RowSnapshot>& rows) const;
  bool OnBox(const QPoint& at, int& index) const;

  int field_;
  Sender send_;
  Images& images_;
  std::function<void()> painted_;
  TreeRowsModel model_;
  TreeRowDelegate delegate_;
  EchoFilter<int> selected_;
  // The row the screen shows selected, by its queue number; 0 for none.
  int shown_selection_ = 0;
  int marked_ = 0;
  bool showing_ = false;
  bool tree_ = false;
  std::string cursor_;
};

}  // namespace qtdisplay
