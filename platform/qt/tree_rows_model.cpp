/*
 * Holds the rows the list shows and serves their text and tooltip to the view. SetRows resets the
 * model only when a row differs, so a snapshot that changes no row leaves the view's selection
 * alone.
 */
#include "platform/qt/tree_rows_model.h"

#include <algorithm>

namespace qtdisplay {
namespace {

// A field of the snapshot row missing here could change without the list being redrawn. The
// converted text is not compared, as it follows from the row's own text.
bool SameRow(const ShownRow& a, const ShownRow& b) {
  const rt::RowSnapshot& x = a.row;
  const rt::RowSnapshot& y = b.row;
  return a.number == b.number && x.text == y.text && x.level == y.level &&
         x.has_children == y.has_children && x.visible == y.visible && x.icon == y.icon &&
         x.normal_foreground == y.normal_foreground && x.normal_background == y.normal_background &&
         x.selected_foreground == y.selected_foreground &&
         x.selected_background == y.selected_background;
}

}  // namespace

int TreeRowsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TreeRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ShownRow& shown = RowAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return shown.text;
    case Qt::ToolTipRole:
      return tip_.isEmpty() ? QVariant() : QVariant(tip_);
    default:
      return {};
  }
}

bool TreeRowsModel::SetRows(std::vector<ShownRow> rows) {
  // Given both ends, std::equal also finds lists of different lengths unequal.
  if (std::equal(rows.begin(), rows.end(), rows_.begin(), rows_.end(), SameRow)) return false;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  return true;
}

// Numbers start at 1, so 0, which stands for no row, gives -1.
int TreeRowsModel::IndexOf(int number) const {
  auto it = std::find_if(rows_.begin(), rows_.end(),
                         [number](const ShownRow& row) { return row.number == number; });
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

}  // namespace qtdisplay
