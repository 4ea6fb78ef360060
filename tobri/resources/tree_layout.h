#pragma once

#include "platform/runtime/window/window_definition.h"

// The tree window's size and where its tree list ends, in dialog units.
namespace tobri {

inline constexpr rt::Size kTreeWindowSize = {211, 371};
inline constexpr int kTreeListTop = 73;

// How far above the window's bottom edge the tree list ends. Each way of sizing the list keeps the
// margin it has always had: as the window is defined,
inline constexpr int kDefinedListMargin = 3;
// after the window has been resized,
inline constexpr int kResizedListMargin = 16;
// and after a search has made the found row the first one the list shows.
inline constexpr int kFoundRowListMargin = 1;

// The list reaches from its top down to `margin` above the window's bottom edge.
constexpr int TreeListHeight(int window_height, int list_top, int margin) {
  return window_height - list_top - margin;
}

}  // namespace tobri
