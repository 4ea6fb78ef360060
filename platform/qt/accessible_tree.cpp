/*
 * Presents the list's flat sequence of rows to screen readers as a nested tree. Nesting is
 * computed from the row levels on each query, by ChildrenOf downwards and ParentOf upwards, so no
 * stored structure has to be kept in step when rows change. AccessibleTree hands out one
 * AccessibleTreeRow per row number and keeps its id in rows_; the row holds that number and looks
 * up its current index whenever it is asked. Model resets and AnnounceRow send the events that
 * make readers look again.
 */
#include "platform/qt/accessible_tree.h"

#include <QItemSelectionModel>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/qt/tree_list_control.h"

namespace qtdisplay {
namespace {

// Level 1 is the outermost, as the list draws it; a flat list has every row at level 1.
int Depth(const TreeListControl& list, int index) {
  if (!list.ShowsTree()) return 1;
  // The sign of a level only tells open from closed, so the depth uses its size: -3 gives 3, and 0
  // is raised to 1. The upper bound keeps every depth below the 65 that ChildrenOf starts from.
  return static_cast<int>(std::clamp(std::labs(list.Rows().RowAt(index).row.level), 1L, 64L));
}

// The shown rows that hang directly under the row at index `parent` (-1: under the list itself).
// A row hangs under the nearest row above it that is less deep.
std::vector<int> ChildrenOf(const TreeListControl& list, int parent) {
  std::vector<int> children;
  const int count = list.Rows().rowCount();
  const int parent_depth = parent < 0 ? 0 : Depth(list, parent);
  // Greater than any depth, so the first deeper row below the parent is always taken. With depths
  // 1, 3, 2, 3, 1 and parent 0, rows 1 and 2 are children, row 3 is deeper than the last child and
  // belongs to row 2, and row 4 ends the scan.
  int shallowest = 65;
  for (int index = parent + 1; index < count; ++index) {
    const int depth = Depth(list, index);
    if (depth <= parent_depth) break;
    if (depth <= shallowest) {
      children.push_back(index);
      shallowest = depth;
    }
  }
  return children;
}

// Scans upwards for the nearest shallower row and gives -1 for a top row. It has to agree with
// ChildrenOf, or a reader moving down and up again would land on a different row.
int ParentOf(const TreeListControl& list, int index) {
  const int depth = Depth(list, index);
  for (int above = index - 1; above >= 0; --above) {
    if (Depth(list, above) < depth) return above;
  }
  return -1;
}

// Identified by the row's number, because its index shifts as rows above it open and close. Once
// the number is no longer shown, Index gives -1, and queries about position, text and state answer
// with empty or invalid values instead of reading the model.
class AccessibleTreeRow final : public QAccessibleInterface {
 public:
  AccessibleTreeRow(TreeListControl* list, int number) : list_(list), number_(number) {}

  bool isValid() const override { return Index() >= 0; }
  // A row is not a QObject, which is why RowAt registers its interface by hand.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return Tree() ? Tree()->window() : nullptr; }

  QAccessibleInterface* parent() const override {
    const int index = Index();
    if (index < 0) return nullptr;
    const int above = ParentOf(*list_, index);
    return above < 0 ? Tree() : Tree()->RowAt(above);
  }
  int childCount() const override {
    const int index = Index();
    return index < 0 ? 0 : static_cast<int>(ChildrenOf(*list_, index).size());
  }
  QAccessibleInterface* child(int at) const override {
    const int index = Index();
    if (index < 0) return nullptr;
    const std::vector<int> children = ChildrenOf(*list_, index);
    if (at < 0 || at >= static_cast<int>(children.size())) return nullptr;
    return Tree()->RowAt(children[static_cast<std::size_t>(at)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int at = 0; at < childCount(); ++at) {
      // Comparing pointers works because RowAt returns the same interface for the same row number.
      if (this->child(at) == child) return at;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    const int index = Index();
    if (index < 0) return {};
    if (kind == QAccessible::Name) return list_->Rows().RowAt(index).text;
    if (kind == QAccessible::Description) {
      return list_->Rows().data(list_->Rows().index(index), Qt::ToolTipRole).toString();
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const int index = Index();
    if (index < 0) return {};
    const QRect row = list_->visualRect(list_->Rows().index(index));
    return QRect(list_->viewport()->mapToGlobal(row.topLeft()), row.size());
  }

  QAccessible::Role role() const override {
    return list_ && list_->ShowsTree() ? QAccessible::TreeItem : QAccessible::ListItem;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const int index = Index();
    if (index < 0) {
      state.invalid = true;
      return state;
    }
    const ShownRow& shown = list_->Rows().RowAt(index);
    const QModelIndex model_index = list_->Rows().index(index);
    state.selectable = true;
    state.focusable = true;
    state.selected =
        list_->selectionModel()->isSelected(model_index) || list_->MarkedRow() == number_;
    state.focused = list_->hasFocus() && list_->currentIndex() == model_index;
    const QRect row = list_->visualRect(model_index);
    state.invisible = !list_->isVisible();
    state.offscreen = !list_->viewport()->rect().intersects(row);
    if (list_->ShowsTree() && shown.row.has_children) {
      state.expandable = true;
      // A parent at level 2 is expanded and one at level -2 collapsed; a row without children
      // reports neither.
      state.expanded = shown.row.level > 0;
      state.collapsed = shown.row.level < 0;
    }
    if (!list_->isEnabled()) state.disabled = true;
    return state;
  }

 private:
  int Index() const { return list_ ? list_->Rows().IndexOf(number_) : -1; }
  AccessibleTree* Tree() const {
    return list_
               ? dynamic_cast<AccessibleTree*>(QAccessible::queryAccessibleInterface(list_.data()))
               : nullptr;
  }

  QPointer<TreeListControl> list_;
  int number_;
};

}  // namespace

AccessibleTree::AccessibleTree(TreeListControl* list) : QAccessibleWidget(list, QAccessible::Tree) {
  // Rows come and go as nodes expand and contract: readers fetch the rows again.
  QObject::connect(&list->Rows(), &QAbstractItemModel::modelReset, list, [list] {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent reordered(list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
  });
}

AccessibleTree::~AccessibleTree() {
  // Qt does not remove interfaces that have no QObject when a widget goes, so they are deleted by
  // id here.
  for (const auto& [number, id] : rows_) QAccessible::deleteAccessibleInterface(id);
}

TreeListControl* AccessibleTree::List() const { return static_cast<TreeListControl*>(widget()); }

QAccessible::Role AccessibleTree::role() const {
  return List()->ShowsTree() ? QAccessible::Tree : QAccessible::List;
}

int AccessibleTree::childCount() const { return static_cast<int>(ChildrenOf(*List(), -1).size()); }

QAccessibleInterface* AccessibleTree::child(int index) const {
  const std::vector<int> top = ChildrenOf(*List(), -1);
  if (index < 0 || index >= static_cast<int>(top.size())) return nullptr;
  return RowAt(top[static_cast<std::size_t>(index)]);
}

int AccessibleTree::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<int> top = ChildrenOf(*List(), -1);
  for (std::size_t at = 0; at < top.size(); ++at) {
    if (RowAt(top[at]) == child) return static_cast<int>(at);
  }
  return -1;
}

// Returns the row under the point at whatever depth, not only a top-level child.
QAccessibleInterface* AccessibleTree::childAt(int x, int y) const {
  TreeListControl& list = *List();
  const QModelIndex hit = list.indexAt(list.viewport()->mapFromGlobal(QPoint(x, y)));
  return hit.isValid() ? RowAt(hit.row()) : nullptr;
}

QAccessibleInterface* AccessibleTree::focusChild() const {
  const QModelIndex current = List()->currentIndex();
  return List()->hasFocus() && current.isValid() ? RowAt(current.row()) : nullptr;
}

// Creates a row's interface on first request and returns the registered one afterwards. The index
// is a position among the shown rows, whereas the map's key is the row number, which stays the
// same when the position shifts.
QAccessibleInterface* AccessibleTree::RowAt(int index) const {
  TreeListControl& list = *List();
  if (index < 0 || index >= list.Rows().rowCount()) return nullptr;
  const int number = list.Rows().RowAt(index).number;
  if (auto it = rows_.find(number); it != rows_.end())
    return QAccessible::accessibleInterface(it->second);
  auto* row = new AccessibleTreeRow(&list, number);
  rows_[number] = QAccessible::registerAccessibleInterface(row);
  return row;
}

void AnnounceRow(TreeListControl& list, int index, QAccessible::Event event) {
  if (!QAccessible::isActive()) return;
  auto* tree = dynamic_cast<AccessibleTree*>(QAccessible::queryAccessibleInterface(&list));
  QAccessibleInterface* row = tree ? tree->RowAt(index) : nullptr;
  if (row == nullptr) return;
  QAccessibleEvent announced(row, event);
  QAccessible::updateAccessibility(&announced);
}

}  // namespace qtdisplay
