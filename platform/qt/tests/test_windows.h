#pragma once

#include <string_view>

#include "platform/runtime/window/window_definition.h"
#include "platform/testing/test_windows.h"

// The windows the display tests open: a frame with menus, wallpaper, icon and status bar, and a
// window that holds every kind of control, laid out like the program's tree window.

namespace qtdisplay::testing {

inline constexpr std::string_view kFrameProcedure = "Test:Frame";
inline constexpr std::string_view kEveryProcedure = "Test:Every";
inline constexpr std::string_view kModalProcedure = "Test:Modal";

enum MenuField {
  kFileMenu = -1,
  kAnother = -2,
  kDisabledEntry = -3,
  kHiddenEntry = -4,
  kPrintSetup = -5,
  kExit = -6,
  kEditMenu = -7,
  kCut = -8,
  kCopy = -9,
  kPaste = -10,
  kWindowMenu = -11,
  kTile = -12,
  kCascade = -13,
  kHelpMenu = -14,
  kHelpOnHelp = -15,
  kNothing = -16,
  kModal = -17,
};

enum Field {
  kAsk = 1,
  kSelectFifth = 2,
  kMissingIcon = 3,
  kTree = 4,
  kSheet = 5,
  kTab = 6,
  kOptions = 7,
  kExact = 8,
  kFind = 9,
  kIconOnly = 10,
  kPrompt = 11,
};

// Posted by a test: the window writes what its bound variables hold into the log.
inline constexpr int kReport = 0x5000;

using test_support::TreeRow;
using test_support::WindowLog;
using test_support::WindowRecord;

rt::WindowDefinition TestFrame();
rt::WindowDefinition EveryControlWindow();
rt::WindowDefinition ModalWindow();

// The program entry: the frame, which opens the every-control window on a thread of its own.
int RunFrame(WindowLog& log);

}  // namespace qtdisplay::testing
