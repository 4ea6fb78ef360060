/*
 * Builds the two window definitions that tests open: a child window filled with controls and an
 * application frame with a menu. Both are plain data, made afresh on each call, so a test may
 * change its copy before use. The field numbers come from the enums in the header.
 */
#include "platform/runtime/tests/test_windows.h"

namespace rt::testing {

WindowDefinition EveryControlWindow() {
  WindowDefinition window;
  window.label = "TEST$every";
  window.kind = WindowKind::MdiChild;
  window.caption = "Every control";
  window.size = {200, 150};
  window.font = {"MS Sans Serif", 8, 400};
  // Nesting is expressed by parent alone: the tab names the sheet, and the last button names the
  // tab, while controls without a parent belong to the window itself. Button therefore occurs
  // twice, once directly in the window and once inside a tab.
  window.controls = {
      {.field = kButton,
       .name = "?Button",
       .kind = ControlKind::Button,
       .at = {4, 4, 50, 14},
       .text = "&Push"},
      {.field = kCheck,
       .name = "?Check",
       .kind = ControlKind::CheckBox,
       .at = {60, 4},
       .text = "Exact"},
      {.field = kEntry,
       .name = "?Entry",
       .kind = ControlKind::Entry,
       .at = {4, 20, 80, 10},
       .help = "Find"},
      {.field = kTree,
       .name = "?Tree",
       .kind = ControlKind::List,
       .at = {4, 34, 120, 80},
       .format = "88L(2)*ITQ'Tip'"},
      {.field = kDrop,
       .name = "?Drop",
       .kind = ControlKind::DropList,
       .at = {130, 34, 60, 10},
       .format = "400L(2)|M@s100@",
       .drop_rows = 5},
      {.field = kSheet, .name = "?Sheet", .kind = ControlKind::Sheet, .at = {4, 118, 190, 28}},
      {.field = kTab, .name = "?Tab", .kind = ControlKind::Tab, .parent = kSheet},
      {.field = kTabButton,
       .name = "?TabButton",
       .kind = ControlKind::Button,
       .at = {8, 128, 40, 12},
       .text = "In tab",
       .parent = kTab},
  };
  return window;
}

WindowDefinition FrameWindow() {
  WindowDefinition window;
  window.label = "TEST$frame";
  window.kind = WindowKind::ApplicationFrame;
  window.caption = "Frame";
  window.size = {300, 200};
  window.status_zones = {-1, 80};
  // The separator has no field or name. Print and Exit carry a standard action; Command has none
  // set.
  window.menus = {
      {.field = kFileMenu,
       .name = "?FileMenu",
       .text = "&File",
       .items =
           {{.field = kCommand, .name = "?Command", .text = "&Command"},
            {.separator = true},
            {.field = kPrint,
             .name = "?Print",
             .text = "&Print",
             .action = StandardAction::PrintSetup},
            {.field = kExit, .name = "?Exit", .text = "E&xit", .action = StandardAction::Close}}},
  };
  return window;
}

}  // namespace rt::testing
