#include "platform/runtime/window/snapshot.h"

namespace rt {
namespace {

const MenuItemSnapshot* FindItem(const std::vector<MenuItemSnapshot>& items, int field) {
  for (const auto& item : items) {
    if (!item.separator && item.field == field) return &item;
    if (const auto* inner = FindItem(item.items, field)) return inner;
  }
  return nullptr;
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

}  // namespace rt
