#pragma once

#include <cstdint>
#include <string>

// What a display tells a window: one message per thing a person did. The window's own thread
// applies it to the window's state and turns it into the matching event.

namespace rt {

using WindowId = std::uint64_t;

enum class InputKind {
  ButtonPressed,
  MenuChosen,
  // The user is typing into an entry: the window keeps the text as typed, without an event.
  EntryEdited,
  // The entry's text is committed (Enter or focus leaving); the text travels with it.
  EntryCommitted,
  BoxChecked,
  RowSelected,
  // Double-click or Enter on a list row.
  RowActivated,
  NodeExpanded,
  NodeContracted,
  DropRowPicked,
  KeyPressed,
  Resized,
  Activated,
  CloseAsked,
};

struct InputMessage {
  InputKind kind = InputKind::ButtonPressed;
  int field = 0;
  // 1-based list row.
  int row = 0;
  int key = 0;
  bool checked = false;
  // Windows-1252 bytes: the display converts at its edge.
  std::string text{};
  // New window size in dialog units.
  int width = 0;
  int height = 0;
};

}  // namespace rt
