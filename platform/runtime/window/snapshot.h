#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/core/input.h"
#include "platform/runtime/listformat/list_format.h"
#include "platform/runtime/window/window_definition.h"

// What a window shows, published by the window's thread after every event and on every redisplay.
// A snapshot is immutable once published: displays render it and never reach back into the window.

namespace rt {

using ThreadNumber = int;

struct RowSnapshot {
  std::string text;
  long normal_foreground = kNoColour;
  long normal_background = kNoColour;
  long selected_foreground = kNoColour;
  long selected_background = kNoColour;
  long icon = 0;
  // Tree depth with its sign: negative is a contracted node.
  long level = 0;
  // False when a contracted node above the row hides it.
  bool visible = true;
  bool has_children = false;
};

// A control as its window shows it now: the definition, with the properties the program changes
// (text, position, icon, colours) as they stand, and the state that only a running window has. The
// window keeps one of these per control and publishes copies, so a property is written down once.
struct ControlSnapshot : ControlDefinition {
  ControlSnapshot() = default;
  explicit ControlSnapshot(const ControlDefinition& definition) : ControlDefinition(definition) {}

  bool hidden = false;
  bool disabled = false;
  bool checked = false;
  // 1-based selected row of a list, 0 when none.
  int selected = 0;
  std::map<int, long> properties;
  std::optional<ColumnFormat> column;
  std::vector<RowSnapshot> rows;
};

struct MenuItemSnapshot {
  int field = 0;
  std::string name;
  std::string text;
  std::string status_text;
  StandardAction action = StandardAction::None;
  bool separator = false;
  bool hidden = false;
  bool disabled = false;
  std::vector<MenuItemSnapshot> items;
};

struct WindowSnapshot {
  WindowId id = 0;
  ThreadNumber thread = 0;
  std::string procedure;
  WindowKind kind = WindowKind::MdiChild;
  std::string caption;
  std::string accessible_name;
  std::string icon;
  std::string wallpaper;
  Size size;
  FontDefinition font;
  long background = kNoColour;
  bool hidden = false;
  std::vector<int> status_zones;
  std::vector<std::string> status_texts;
  std::vector<MenuItemSnapshot> menus;
  std::vector<ControlSnapshot> controls;
  // The field that has the focus, 0 when none.
  int focus = 0;
  std::set<int> alerted_keys;
  int timer = 0;
  std::map<int, long> properties;
  // Grows with every publication of the same window.
  std::uint64_t version = 0;

  const ControlSnapshot* Control(int field) const;
  const ControlSnapshot* Control(std::string_view name) const;
  const MenuItemSnapshot* MenuItem(int field) const;
  // For the window's own copy, which it changes before it publishes it.
  ControlSnapshot* Control(int field);
  MenuItemSnapshot* MenuItem(int field);

  // The control itself, or a sheet or tab that holds it; a parent field that names no control holds
  // nothing.
  bool HiddenHereOrAbove(const ControlSnapshot& control) const;
  bool DisabledHereOrAbove(const ControlSnapshot& control) const;
  // What a person can use: a control of a shown window that nothing hides or disables, here or up
  // the chain of its parents; a menu entry that neither it nor a menu holding it hides or disables.
  bool ControlUsable(int field) const;
  bool MenuEntryUsable(int field) const;
};

using SnapshotPtr = std::shared_ptr<const WindowSnapshot>;

}  // namespace rt
