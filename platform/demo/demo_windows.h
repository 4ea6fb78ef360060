#pragma once

#include "platform/runtime/text/fixed_text.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/window_definition.h"

// The runtime's demo: a frame with menus and a status bar, and a window that holds one control of
// every kind, to see and try what the displays draw.

namespace demo {

enum MenuField {
  kFileMenu = -1,
  kOpenAnother = -2,
  kPrintSetup = -3,
  kExit = -4,
  kEditMenu = -5,
  kCut = -6,
  kCopy = -7,
  kPaste = -8,
  kWindowMenu = -9,
  kTile = -10,
  kCascade = -11,
  kHelpMenu = -12,
  kHelpOnHelp = -13,
};

enum Field {
  kSay = 1,
  kExpandAll = 2,
  kTree = 3,
  kSheet = 4,
  kTab = 5,
  kOptions = 6,
  kExact = 7,
  kFind = 8,
  kHide = 9,
};

struct DemoRow {
  rt::FixedText<100> text;
  long normal_foreground = 0;
  long normal_background = rt::kNoColour;
  long selected_foreground = 0xFFFFFF;
  long selected_background = 0x2FAAFB;
  long icon = 0;
  long level = 0;
};
rt::FieldValue GetField(const DemoRow& row, int field_index);
void SetField(DemoRow& row, int field_index, long value);

rt::WindowDefinition DemoFrame();
rt::WindowDefinition DemoChild();

}  // namespace demo
