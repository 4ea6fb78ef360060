/*
 * Turns the snapshot's tree of menu items into the frame's menu bar once, then refreshes texts,
 * visibility and enabling from every snapshot. The first list that is not empty goes through
 * Build, which records each action under its field. Update runs in that same call and finds the
 * actions there, so Build leaves hidden and disabled items to it. A chosen entry goes out through
 * send_ as an input carrying its field.
 */
#include "platform/qt/frame_menus.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "platform/qt/text.h"

namespace qtdisplay {
namespace {

// One leading '?' is dropped: "?Save" gives "Save", while "Save" and an empty name stay as they
// are.
QString NameOf(const std::string& name) {
  return FromCp1252(!name.empty() && name.front() == '?' ? name.substr(1) : name);
}

}  // namespace

FrameMenus::FrameMenus(QMainWindow& frame, Sender send) : frame_(frame), send_(std::move(send)) {
  // A window that alerts F10 takes it before this shortcut does.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &frame_);
  QObject::connect(f10, &QShortcut::activated, &frame_, [this] { OpenFirstMenu(); });
}

void FrameMenus::OpenFirstMenu() {
  // QMainWindow makes a menu bar when asked for one it lacks, so a frame without menus returns
  // before asking.
  if (!built_) return;
  QMenuBar* bar = frame_.menuBar();
  for (QAction* action : bar->actions()) {
    if (!action->isVisible() || !action->isEnabled()) continue;
    bar->setActiveAction(action);
    // As a menu opened from the keyboard does, its first entry is highlighted, so that Return
    // chooses it at once.
    if (QMenu* menu = action->menu()) {
      for (QAction* entry : menu->actions()) {
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
          menu->setActiveAction(entry);
          break;
        }
      }
    }
    return;
  }
}

void FrameMenus::Build(QMenu* into, const std::vector<rt::MenuItemSnapshot>& items) {
  for (const auto& item : items) {
    if (item.separator) {
      if (into != nullptr) into->addSeparator();
      continue;
    }
    QAction* action = nullptr;
    // An item at the top level becomes a menu even with no entries of its own; deeper down, one
    // without entries becomes a plain action.
    if (!item.items.empty() || into == nullptr) {
      QMenu* menu = into == nullptr ? frame_.menuBar()->addMenu(FromCp1252(item.text))
                                    : into->addMenu(FromCp1252(item.text));
      menu->setObjectName(NameOf(item.name));
      action = menu->menuAction();
      Build(menu, item.items);
    } else {
      action = into->addAction(FromCp1252(item.text));
      const int field = item.field;
      QObject::connect(action, &QAction::triggered, action,
                       [this, field] { send_(MakeInput(rt::InputKind::MenuChosen, field)); });
    }
    action->setObjectName(NameOf(item.name));
    action->setStatusTip(FromCp1252(item.status_text));
    actions_[item.field] = action;
  }
}

void FrameMenus::Update(const std::vector<rt::MenuItemSnapshot>& items) {
  for (const auto& item : items) {
    if (item.separator) continue;
    if (QAction* action = Action(item.field)) {
      action->setText(FromCp1252(item.text));
      action->setVisible(!item.hidden);
      action->setEnabled(!item.disabled);
    }
    Update(item.items);
  }
}

void FrameMenus::Show(const std::vector<rt::MenuItemSnapshot>& menus) {
  // An empty list leaves built_ false, so menus that arrive with a later snapshot are still built.
  if (!built_ && !menus.empty()) {
    built_ = true;
    Build(nullptr, menus);
  }
  Update(menus);
}

QAction* FrameMenus::Action(int field) const {
  auto it = actions_.find(field);
  return it == actions_.end() ? nullptr : it->second;
}

}  // namespace qtdisplay
