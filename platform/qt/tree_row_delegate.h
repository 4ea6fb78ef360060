#pragma once

#include <QStyledItemDelegate>

namespace qtdisplay {

class TreeRowsModel;
struct ShownRow;

// Draws a list row: indented by its tree level, an expand box before a node that has children ("+"
// while contracted, "-" while expanded), and the row's own normal or selected colours where it has
// them, the list's otherwise.
class TreeRowDelegate final : public QStyledItemDelegate {
 public:
  TreeRowDelegate(const TreeRowsModel& model, QObject* parent);

  // The column's indent and whether rows are drawn as a tree.
  void SetLayout(int indent, bool tree);
  // The expand box of a row within the row's rectangle; empty for a row that has no children.
  QRect BoxRect(const QRect& row_rect, const ShownRow& row) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int Step(const QRect& row_rect) const;
  int TextLeft(const QRect& row_rect, const ShownRow& row) const;

  const TreeRowsModel& model_;
  int indent_ = 0;
  bool tree_ = false;
};

}  // namespace qtdisplay
