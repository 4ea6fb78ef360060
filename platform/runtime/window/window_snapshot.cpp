/*
 * Builds the picture of the window that the display is given. Display copies state_,
 * ReadBoundVariables overwrites the copied controls with the current values of their variables,
 * and ListRows does the same for the rows of a list. The values go into the copy alone; state_
 * changes just in its version number.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/window/window.h"

namespace rt {
namespace {

std::string WithoutTrailingBlanks(std::string text) {
  // For empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<RowSnapshot> ListRows(const ControlSnapshot& control, const ListBinding& bound) {
  const ColumnFormat& column = *control.column;
  const std::size_t count = bound.RowCount();
  std::vector<RowSnapshot> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    RowSnapshot& row = rows[i];
    // Bound rows count from 1 and the vector from 0; field 0 holds the row's text.
    row.text = WithoutTrailingBlanks(TextOf(bound.RowField(i + 1, 0)));
    if (column.picture_width > 0 &&
        row.text.size() > static_cast<std::size_t>(column.picture_width)) {
      row.text.resize(static_cast<std::size_t>(column.picture_width));
    }
    if (column.colours) {
      // The four colours lie in consecutive fields, in the order read here.
      const int first = column.ColourField();
      row.normal_foreground = NumberOf(bound.RowField(i + 1, first));
      row.normal_background = NumberOf(bound.RowField(i + 1, first + 1));
      row.selected_foreground = NumberOf(bound.RowField(i + 1, first + 2));
      row.selected_background = NumberOf(bound.RowField(i + 1, first + 3));
    }
    if (column.icon) row.icon = NumberOf(bound.RowField(i + 1, column.IconField()));
    if (column.tree) row.level = NumberOf(bound.RowField(i + 1, column.TreeField()));
  }
  if (!column.tree || control.kind != ControlKind::List) return rows;
  // A row is hidden while a contracted node above it is; a node has children when the row after
  // it is deeper.
  long hidden_below = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const long depth = std::labs(rows[i].level);
    rows[i].has_children = i + 1 < count && std::labs(rows[i + 1].level) > depth;
    // For levels 1, -2, 3, 2 the second row sets hidden_below to 2, the third is hidden because 3
    // > 2, and the fourth is shown and ends the hiding.
    if (hidden_below != 0 && depth > hidden_below) {
      rows[i].visible = false;
      continue;
    }
    // A contracted node without children hides nothing, and 0 means that no node is hiding rows.
    hidden_below = rows[i].level < 0 && rows[i].has_children ? depth : 0;
  }
  return rows;
}

}  // namespace

void Window::ReadBoundVariables(ControlSnapshot& shown, const ControlBinding& bound) {
  if (shown.kind == ControlKind::CheckBox) {
    if (bound.byte != nullptr) {
      shown.checked = std::to_string(*bound.byte) == shown.true_value;
    } else if (bound.text) {
      shown.checked = bound.text->Get() == shown.true_value;
    }
  } else if (bound.edited) {
    // Typing not yet committed wins over the variable.
    shown.text = *bound.edited;
  } else if (bound.text) {
    shown.text = std::string(bound.text->Get());
  }
  if (bound.rows != nullptr) shown.rows = ListRows(shown, *bound.rows);
}

void Window::Display() {
  if (!open_) return;
  ++state_.version;
  // A copy of its own, so later changes to state_ do not reach a published snapshot.
  auto snapshot = std::make_shared<WindowSnapshot>(state_);
  // Bindings and controls are matched by position, so both must keep the same order.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    ReadBoundVariables(snapshot->controls[i], bindings_[i]);
  }
  CurrentRuntime().GetDisplay().Publish(std::move(snapshot));
}

}  // namespace rt
