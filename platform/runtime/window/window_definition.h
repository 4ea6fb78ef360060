#pragma once

#include <string>
#include <vector>

// Window definitions: plain data that says what a window holds, written once per window in the
// program's resources and checked by the compiler. Positions and sizes are in dialog units; texts
// are Windows-1252 bytes.

namespace rt {

enum class WindowKind { ApplicationFrame, MdiChild, Modal };

enum class ControlKind { Button, CheckBox, Entry, List, DropList, Sheet, Tab, Prompt };

// What the runtime does by itself when a menu entry is chosen.
enum class StandardAction { None, PrintSetup, Close, Cut, Copy, Paste, Tile, Cascade, HelpOnHelp };

inline constexpr int kDefaultSize = -1;
// A colour of 24 bits, blue in the high byte down to red in the low one; kNoColour lets the
// parent's colour show through.
inline constexpr long kNoColour = -1;
// The icon name that stands for the desktop's standard application icon.
inline constexpr char kApplicationIcon[] = "*application";

struct Rect {
  int x = 0;
  int y = 0;
  int width = kDefaultSize;
  int height = kDefaultSize;
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct FontDefinition {
  std::string face{};
  int points = 0;
  int weight = 400;
  friend bool operator==(const FontDefinition&, const FontDefinition&) = default;
};

struct MenuItemDefinition {
  int field = 0;
  std::string name{};
  std::string text{};
  std::string status_text{};
  StandardAction action = StandardAction::None;
  bool separator = false;
  // A menu holds items; an item holds none.
  std::vector<MenuItemDefinition> items{};
};

struct ControlDefinition {
  int field = 0;
  std::string name{};
  ControlKind kind = ControlKind::Button;
  Rect at{};
  std::string text{};
  std::string icon{};
  // List column format, in the runtime's list-format language.
  std::string format{};
  std::string picture{};
  std::string help{};
  // What a screen reader calls a control that neither its text nor its help text names.
  std::string accessible_name{};
  std::string cursor{};
  FontDefinition font{};
  long foreground = kNoColour;
  long background = kNoColour;
  // Rows a drop-down list shows when dropped.
  int drop_rows = 0;
  // The field of the sheet or tab that holds the control; 0 for a top-level control.
  int parent = 0;
  // Values a check box gives its bound variable.
  std::string true_value = "1";
  std::string false_value = "0";
};

struct WindowDefinition {
  std::string label{};
  WindowKind kind = WindowKind::MdiChild;
  std::string caption{};
  // What a screen reader calls the window while it has no caption.
  std::string accessible_name{};
  std::string icon{};
  std::string wallpaper{};
  Size size{};
  FontDefinition font{};
  long background = kNoColour;
  // Widths of the status-bar zones; -1 takes the width left over.
  std::vector<int> status_zones{};
  std::vector<MenuItemDefinition> menus{};
  std::vector<ControlDefinition> controls{};
};

}  // namespace rt
