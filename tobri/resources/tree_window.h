#pragma once

#include "platform/runtime/window/window_definition.h"

namespace tobri {

// Field numbers of the tree window, in the order of its definition.
enum TreeField {
  kButton1 = 1,
  kButton7 = 2,
  kButton8 = 3,
  kList1 = 4,
  kSheet1 = 5,
  kTab1 = 6,
  kList2 = 7,
  kLocExact = 8,
  kLocFind = 9,
  kButton4 = 10,
};

// TOBRI$tobri002, label P1$WINDOW: the option tree window.
const rt::WindowDefinition& TreeWindow();

}  // namespace tobri
