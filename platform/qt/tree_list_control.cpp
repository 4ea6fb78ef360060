/*
 * Turns control snapshots into a list on screen, and a person's clicks and keys into input
 * messages. ShowState gives the visible rows to the model, then brings selection, marked node and
 * cursor into line with them. Two kinds of position run through the code: a list index counts the
 * shown rows from 0, a queue number counts all rows from 1, and messages carry the number. While
 * ShowState runs, showing_ keeps the selection changes it causes from going out as input.
 */
#include "platform/qt/tree_list_control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "platform/qt/accessible_tree.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/images.h"
#include "platform/qt/text.h"
#include "platform/runtime/core/keycodes.h"

namespace qtdisplay {

TreeListControl::TreeListControl(int field, Sender send, Images& images,
                                 std::function<void()> painted, QWidget* parent)
    : QListView(parent),
      field_(field),
      send_(std::move(send)),
      images_(images),
      painted_(std::move(painted)),
      model_(this),
      delegate_(model_, this) {
  // setModel gives the view its selection model, so it must come before the connect below.
  setModel(&model_);
  setItemDelegate(&delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // The selection, not the current row: Qt makes a row current when the list gains the focus, which
  // is no choice of the person's.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TreeListControl::Chosen);
}

// Reading the first index is enough in single selection mode. A cleared selection brings no index
// and sends nothing.
void TreeListControl::Chosen(const QItemSelection& chosen) {
  if (showing_ || chosen.indexes().isEmpty()) return;
  const int index = chosen.indexes().front().row();
  const int number = model_.RowAt(index).number;
  if (number == shown_selection_) return;
  shown_selection_ = number;
  selected_.Sent(number);
  SendRow(rt::InputKind::RowSelected, index);
}

// The index must be that of a shown row, since RowAt checks no bounds. With rows 1, 2 and 5 shown,
// index 2 sends number 5.
void TreeListControl::SendRow(rt::InputKind kind, int index, int key) {
  rt::InputMessage input = MakeInput(kind, field_, model_.RowAt(index).number);
  input.key = key;
  send_(std::move(input));
}

void TreeListControl::ShowState(const rt::ControlSnapshot& control) {
  // Must be cleared on every way out: a return before the end would leave Chosen deaf to the
  // person.
  showing_ = true;
  tree_ = control.column && control.column->tree && control.kind == rt::ControlKind::List;
  // The column's indent is in dialog units of the list's own font.
  const int indent = control.column ? DialogUnits(font()).PixelsX(control.column->indent) : 0;
  delegate_.SetLayout(indent, tree_);
  const bool own_tip = control.column && !control.column->tip.empty();
  model_.SetTip(FromCp1252(own_tip ? control.column->tip : control.help));

  std::vector<ShownRow> rows;
  rows.reserve(control.rows.size());
  for (std::size_t i = 0; i < control.rows.size(); ++i) {
    const rt::RowSnapshot& row = control.rows[i];
    // The number counts hidden rows too: with row 2 hidden, rows 1 and 3 stand at indexes 0 and 1.
    if (row.visible) rows.push_back(ShownRow{static_cast<int>(i) + 1, row, FromCp1252(row.text)});
  }
  const int scrolled = verticalScrollBar()->value();
  const bool rows_changed = model_.SetRows(std::move(rows));
  if (rows_changed) verticalScrollBar()->setValue(scrolled);
  if (selected_.Shows(control.selected)) {
    ShowSelection(control.selected, control.rows);
    // The program chose the row, a search found it: it becomes the first row the list shows, once
    // the snapshot has given the list its size.
    const int number = marked_ != 0 ? marked_ : control.selected;
    // The number is captured rather than the index, because another snapshot may replace the rows
    // before the timer fires. With this as context, the call is dropped if the control is gone by
    // then.
    QTimer::singleShot(0, this, [this, number] {
      if (const int index = model_.IndexOf(number); index >= 0) {
        scrollTo(model_.index(index), QAbstractItemView::PositionAtTop);
      }
    });
  } else if (rows_changed) {
    // Replacing the rows resets the model, which drops the view's selection, so the row shown as
    // selected until now is looked up and set again.
    ShowSelection(shown_selection_, control.rows);
  }

  if (control.cursor != cursor_) {
    cursor_ = control.cursor;
    if (const auto cursor = images_.Cursor(cursor_)) {
      viewport()->setCursor(*cursor);
    } else {
      viewport()->unsetCursor();
    }
  }
  showing_ = false;
}

// The nearest shown row above the row that holds it in the tree; 0 when there is none.
int TreeListControl::ShownHolder(int number, const std::vector<rt::RowSnapshot>& rows) const {
  if (number < 1 || static_cast<std::size_t>(number) > rows.size()) return 0;
  // A level's sign marks contraction, so depths compare by absolute value. With levels 1, -2, 3
  // and row 3 hidden, the search from row 3 stops at row 2; were that hidden too, it would go on
  // to row 1.
  const long depth = std::labs(rows[static_cast<std::size_t>(number) - 1].level);
  for (int above = number - 1; above >= 1; --above) {
    const rt::RowSnapshot& row = rows[static_cast<std::size_t>(above) - 1];
    if (std::labs(row.level) < depth && model_.IndexOf(above) >= 0) return above;
  }
  return 0;
}

void TreeListControl::ShowSelection(int number, const std::vector<rt::RowSnapshot>& rows) {
  shown_selection_ = number;
  const int index = model_.IndexOf(number);
  // A selected row under a contracted node is not shown; the node it is under is marked instead.
  marked_ = index < 0 ? ShownHolder(number, rows) : 0;
  delegate_.SetMarked(marked_);
  if (index < 0) {
    selectionModel()->clear();
    // The marked row is not part of the selection model, so its new look needs a repaint of its
    // own.
    viewport()->update();
    return;
  }
  selectionModel()->setCurrentIndex(model_.index(index), QItemSelectionModel::ClearAndSelect);
}

QRect TreeListControl::BoxRect(int index) const {
  if (index < 0 || index >= model_.rowCount()) return {};
  return delegate_.BoxRect(visualRect(model_.index(index)), model_.RowAt(index));
}

// Sets index for any row hit, even when the result is false; mouseDoubleClickEvent needs that to
// tell a row's text from empty space.
bool TreeListControl::OnBox(const QPoint& at, int& index) const {
  const QModelIndex hit = indexAt(at);
  if (!hit.isValid()) return false;
  index = hit.row();
  return BoxRect(index).contains(at);
}

void TreeListControl::mousePressEvent(QMouseEvent* event) {
  int index = -1;
  if (event->button() == Qt::LeftButton && OnBox(event->position().toPoint(), index)) {
    setFocus(Qt::MouseFocusReason);
    const bool contracted = model_.RowAt(index).row.level < 0;
    SendRow(contracted ? rt::InputKind::NodeExpanded : rt::InputKind::NodeContracted, index);
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
}

void TreeListControl::mouseDoubleClickEvent(QMouseEvent* event) {
  int index = -1;
  if (event->button() != Qt::LeftButton) return;
  if (OnBox(event->position().toPoint(), index)) {
    // Qt delivers the second press of a quick pair as a double click; on a box it counts as one
    // more press.
    mousePressEvent(event);
    return;
  }
  if (index >= 0) SendRow(rt::InputKind::RowActivated, index, rt::key::MouseLeft2);
  event->accept();
}

void TreeListControl::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  if (current.isValid() && event->modifiers() == Qt::NoModifier) {
    const ShownRow& row = model_.RowAt(current.row());
    const bool node = delegate_.BoxRect(visualRect(current), row).isValid();
    // Right, Left, Plus and Minus end here even when no message goes out: Right on a node of level
    // -2 asks to expand it, on level 2 it does nothing.
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        SendRow(rt::InputKind::RowActivated, current.row(), rt::key::Enter);
        return;
      case Qt::Key_Right:
      case Qt::Key_Plus:
        if (node && row.row.level < 0) SendRow(rt::InputKind::NodeExpanded, current.row());
        return;
      case Qt::Key_Left:
      case Qt::Key_Minus:
        if (node && row.row.level > 0) SendRow(rt::InputKind::NodeContracted, current.row());
        return;
      default:
        break;
    }
  }
  QListView::keyPressEvent(event);
}

void TreeListControl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Goes past QListView, whose own override would announce the row to screen readers a second
  // time.
  QAbstractItemView::currentChanged(current, previous);
  if (current.isValid() && hasFocus()) AnnounceRow(*this, current.row(), QAccessible::Focus);
}

void TreeListControl::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected) {
  QAbstractItemView::selectionChanged(selected, deselected);
  for (const QModelIndex& index : selected.indexes())
    AnnounceRow(*this, index.row(), QAccessible::SelectionAdd);
  for (const QModelIndex& index : deselected.indexes()) {
    if (index.row() < model_.rowCount())
      AnnounceRow(*this, index.row(), QAccessible::SelectionRemove);
  }
}

bool TreeListControl::viewportEvent(QEvent* event) {
  const bool handled = QListView::viewportEvent(event);
  if (event->type() == QEvent::Paint && painted_) painted_();
  return handled;
}

}  // namespace qtdisplay
