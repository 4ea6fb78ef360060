/*
 * Works out where a row's expand box and text stand, and paints them. BoxRect and TextLeft share
 * the same depth and step, which keeps boxes and text in line, and the list control tests clicks
 * against the same BoxRect that paint draws. Rows are read from the model by index, so the view
 * must show the very model given to the constructor.
 */
#include "platform/qt/tree_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/colours.h"
#include "platform/qt/tree_rows_model.h"

namespace qtdisplay {
namespace {

constexpr int kTextGap = 3;

// Level 1 is the outermost; a level beyond any sensible depth is drawn at the deepest one.
int Depth(const ShownRow& row) {
  // The sign only tells contracted from expanded, so -3 gives depth 3; a level of 0 counts as 1,
  // and 100 as 64.
  return static_cast<int>(std::clamp(std::labs(row.row.level), 1L, 64L));
}

}  // namespace

TreeRowDelegate::TreeRowDelegate(const TreeRowsModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

void TreeRowDelegate::SetLayout(int indent, bool tree) {
  indent_ = indent;
  tree_ = tree;
}

int TreeRowDelegate::Step(const QRect& row_rect) const { return std::max(row_rect.height(), 12); }

QRect TreeRowDelegate::BoxRect(const QRect& row_rect, const ShownRow& row) const {
  if (!tree_ || !row.row.has_children) return {};
  const int step = Step(row_rect);
  // Setting the lowest bit makes the side odd, so the one-pixel lines of the sign have a true
  // middle: a row 10 high gives 8, then 9.
  const int side = std::min(9, row_rect.height() - 2) | 1;
  const int cell_left = row_rect.left() + indent_ + (Depth(row) - 1) * step;
  return {cell_left + (step - side) / 2, row_rect.top() + (row_rect.height() - side) / 2, side,
          side};
}

// In a tree the text starts one step past the row's cell whether or not there is a box, so
// siblings line up. At level 2 with no indent and a row 18 high, the cell starts at 18 and the
// text at 2 * 18 + 3 = 39.
int TreeRowDelegate::TextLeft(const QRect& row_rect, const ShownRow& row) const {
  if (!tree_) return row_rect.left() + indent_ + kTextGap;
  return row_rect.left() + indent_ + Depth(row) * Step(row_rect) + kTextGap;
}

void TreeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const ShownRow& shown = model_.RowAt(index.row());
  const bool selected =
      (option.state & QStyle::State_Selected) || (marked_ != 0 && shown.number == marked_);
  const QPalette& palette = option.palette;
  const auto background =
      ColourFrom(selected ? shown.row.selected_background : shown.row.normal_background);
  const auto foreground =
      ColourFrom(selected ? shown.row.selected_foreground : shown.row.normal_foreground);

  painter->save();
  // An unselected row without a colour of its own is not filled, so the list's background shows
  // through.
  if (background) {
    painter->fillRect(option.rect, *background);
  } else if (selected) {
    painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
  }

  const QRect box = BoxRect(option.rect, shown);
  if (!box.isEmpty()) {
    painter->setPen(palette.color(QPalette::Mid));
    painter->setBrush(palette.color(QPalette::Base));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, hence one pixel
    // less each way.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    painter->setPen(palette.color(QPalette::Text));
    const QPoint centre = box.center();
    const int arm = box.width() / 2 - 2;
    painter->drawLine(centre.x() - arm, centre.y(), centre.x() + arm, centre.y());
    if (shown.row.level < 0)
      painter->drawLine(centre.x(), centre.y() - arm, centre.x(), centre.y() + arm);
  }

  QRect text_rect = option.rect;
  text_rect.setLeft(TextLeft(option.rect, shown));
  painter->setFont(option.font);
  painter->setPen(foreground
                      ? *foreground
                      : palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  // Cut at the list's edge, as the old lists did, rather than ended with an ellipsis.
  painter->drawText(text_rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown.text);

  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    focus.backgroundColor =
        background.value_or(palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }
  painter->restore();
}

QSize TreeRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const ShownRow& shown = model_.RowAt(index.row());
  const int height = option.fontMetrics.height() + 2;
  // A row placed at 0 makes TextLeft the width of all that stands before the text.
  const QRect row(0, 0, 0, height);
  return {TextLeft(row, shown) + option.fontMetrics.horizontalAdvance(shown.text) + kTextGap,
          height};
}

}  // namespace qtdisplay
