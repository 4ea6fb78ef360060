#pragma once

#include <QStyledItemDelegate>

namespace qtdisplay {

class TreeRowsModel;
struct ShownRow;

// Draws a list row: indented by its tree level, an expand box before a node that has children ("+"
// while contracted, "-" while expanded), and the row's own normal or selected colours where it has
// them, the list's otherwise. A node marked as holding a selection hidden under it looks selected.
class TreeRowDelegate final : public QStyledItemDelegate {
 public:
  TreeRowDelegate(const TreeRowsModel& model, QObject* parent);

  // The column's indent and whether rows are drawn as a tree.
  void SetLayout(int indent, bool tree);
  // The row, by its queue number, drawn as selected because the selection is under it; 0 for none.
  void SetMarked(int number) { marked_ = number; }
  // The expand box of a row within the row's rectangle; empty for a row that has no children.
  QRect BoxRect(const QRect& row_rect, const ShownRow& row) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int Step(const QRect& row_rect) const;
  int TextLeft(const QRect& row_rect, const ShownRow& row) const;

  const TreeRowsModel& model_;
  int indent_ = 0;
  bool tree_ = false;
  int marked_ = 0;
};

}  // namespace qtdisplay
