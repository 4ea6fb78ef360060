/*
 * Offers ready-made window definitions with the numbers of their controls and menu entries, and
 * brings the shared window helpers into rt::testing.
 */
#pragma once

#include "platform/runtime/window/window_definition.h"
#include "platform/testing/test_windows.h"

namespace rt::testing {

using test_support::RunLoop;
using test_support::TreeRow;
using test_support::WindowLog;
using test_support::WindowRecord;

// A window with one control of each kind.
WindowDefinition EveryControlWindow();
WindowDefinition FrameWindow();

enum Field {
  kButton = 1,
  kCheck = 2,
  kEntry = 3,
  kTree = 4,
  kDrop = 5,
  kSheet = 6,
  kTab = 7,
  kTabButton = 8
};
// Negative, so that no menu entry shares a number with a control.
enum MenuField { kFileMenu = -1, kCommand = -2, kPrint = -3, kExit = -4 };

}  // namespace rt::testing
