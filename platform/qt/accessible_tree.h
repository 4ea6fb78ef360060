#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace qtdisplay {

class TreeListControl;

// The tree list as a screen reader should meet it: a tree whose rows nest under the rows that hold
// them, so that a row's depth is its level, each with its expanded or contracted state and whether
// it is selected. A list that draws no tree reads as a flat list. The rows are those the list
// shows; a row keeps its interface, by its number in the bound queue, for as long as the list
// lives.
class AccessibleTree final : public QAccessibleWidget {
 public:
  explicit AccessibleTree(TreeListControl* list);
  ~AccessibleTree() override;

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  TreeListControl* List() const;
  // The interface of the shown row at that index of the list, nullptr when there is none.
  QAccessibleInterface* RowAt(int index) const;

 private:
  mutable std::map<int, QAccessible::Id> rows_;
};

// Tells screen readers that the shown row at that index of the list became current or was selected
// or deselected. The list view itself would name the row by its flat position.
void AnnounceRow(TreeListControl& list, int index, QAccessible::Event event);

}  // namespace qtdisplay
