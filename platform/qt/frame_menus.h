#pragma once

#include <QAction>
#include <QMainWindow>
#include <map>
#include <vector>

#include "platform/qt/control_view.h"
#include "platform/runtime/window/snapshot.h"

namespace qtdisplay {

// The frame's menu bar: the menus and entries of the definition with their "&" mnemonics,
// separators and status-bar texts. The entries are made once; each snapshot gives their texts and
// says which are hidden or disabled. Choosing an entry sends its field to the window. A frame
// without menus gets no menu bar. F10, or Alt pressed alone, drops the first menu down with its
// first entry highlighted, as on the desktop the suite comes from.
class FrameMenus {
 public:
  FrameMenus(QMainWindow& frame, Sender send);
  void Show(const std::vector<rt::MenuItemSnapshot>& menus);
  // The entry or menu of a field, nullptr when the frame has none.
  QAction* Action(int field) const;

 private:
  void OpenFirstMenu();
  void Build(QMenu* into, const std::vector<rt::MenuItemSnapshot>& items);
  void Update(const std::vector<rt::MenuItemSnapshot>& items);

  QMainWindow& frame_;
  Sender send_;
  bool built_ = false;
  std::map<int, QAction*> actions_;
};

}  // namespace qtdisplay
