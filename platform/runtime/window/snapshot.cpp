/*
 * Looks up controls and menu entries in a window's state and decides whether a person can use
 * them. Controls form a flat list linked upwards by parent field numbers, so their checks climb
 * from the control; menu entries nest, so theirs descend from the top and give up on a branch that
 * is hidden or disabled.
 */
#include "platform/runtime/window/snapshot.h"

#include <utility>

namespace rt {
namespace {

// Depth first, so an entry's own submenu is searched before its next sibling. A separator never
// matches, whatever its field.
const MenuItemSnapshot* FindItem(const std::vector<MenuItemSnapshot>& items, int field) {
  for (const auto& item : items) {
    if (!item.separator && item.field == field) return &item;
    if (const auto* inner = FindItem(item.items, field)) return inner;
  }
  return nullptr;
}

bool Unavailable(const MenuItemSnapshot& item) { return item.hidden || item.disabled; }

bool EntryUsable(const std::vector<MenuItemSnapshot>& items, int field) {
  for (const auto& item : items) {
    if (item.separator) continue;
    if (item.field == field) return !Unavailable(item);
    // An unavailable menu closes off everything inside it, but the search goes on with its
    // siblings.
    if (!Unavailable(item) && EntryUsable(item.items, field)) return true;
  }
  return false;
}

template <typename Test>
bool HereOrAbove(const WindowSnapshot& window, const ControlSnapshot& control, Test test) {
  for (const ControlSnapshot* at = &control; at != nullptr;) {
    if (test(*at)) return true;
    // Parent 0 ends the climb, and so does a parent field that no control has.
    at = at->parent == 0 ? nullptr : window.Control(at->parent);
  }
  return false;
}

}  // namespace

const ControlSnapshot* WindowSnapshot::Control(int field) const {
  for (const auto& control : controls) {
    if (control.field == field) return &control;
  }
  return nullptr;
}

const ControlSnapshot* WindowSnapshot::Control(std::string_view name) const {
  for (const auto& control : controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

const MenuItemSnapshot* WindowSnapshot::MenuItem(int field) const { return FindItem(menus, field); }

ControlSnapshot* WindowSnapshot::Control(int field) {
  // The const lookup does the search; casting the result back is allowed because this object is
  // not const here.
  return const_cast<ControlSnapshot*>(std::as_const(*this).Control(field));
}

MenuItemSnapshot* WindowSnapshot::MenuItem(int field) {
  return const_cast<MenuItemSnapshot*>(std::as_const(*this).MenuItem(field));
}

bool WindowSnapshot::HiddenHereOrAbove(const ControlSnapshot& control) const {
  return HereOrAbove(*this, control, [](const ControlSnapshot& at) { return at.hidden; });
}

bool WindowSnapshot::DisabledHereOrAbove(const ControlSnapshot& control) const {
  return HereOrAbove(*this, control, [](const ControlSnapshot& at) { return at.disabled; });
}

bool WindowSnapshot::ControlUsable(int field) const {
  const ControlSnapshot* control = Control(field);
  // The window's own flag is tested apart because the climb through parents ends at the outermost
  // control.
  return control != nullptr && !hidden && !HiddenHereOrAbove(*control) &&
         !DisabledHereOrAbove(*control);
}

bool WindowSnapshot::MenuEntryUsable(int field) const { return EntryUsable(menus, field); }

}  // namespace rt
