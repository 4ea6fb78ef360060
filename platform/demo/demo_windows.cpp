/*
 * Describes the demo's two windows as plain data and gives access to a row's columns by number.
 * The definitions create nothing themselves: the demo's procedures build windows from them, and
 * their controllers react to the field numbers set here. A control or menu item that needs code of
 * its own must therefore carry the same field constant that the controller tests.
 */
#include "platform/demo/demo_windows.h"

namespace demo {

using rt::ControlKind;
using rt::StandardAction;

// Indexes 0 to 5 select the text, four colours and the icon; 6 and anything else give the level.
// The text is returned as a new string without its padding, so it does not point into the row.
rt::FieldValue GetField(const DemoRow& row, int field_index) {
  switch (field_index) {
    case 0:
      return std::string(row.text.Trimmed());
    case 1:
      return row.normal_foreground;
    case 2:
      return row.normal_background;
    case 3:
      return row.selected_foreground;
    case 4:
      return row.selected_background;
    case 5:
      return row.icon;
    default:
      return row.level;
  }
}

// Only the icon (5) and the level (6) can be written; other indexes are ignored without an error.
// Writing -1 to index 6 contracts a top row, and writing 1 expands it.
void SetField(DemoRow& row, int field_index, long value) {
  if (field_index == 5) row.icon = value;
  if (field_index == 6) row.level = value;
}

rt::WindowDefinition DemoFrame() {
  rt::WindowDefinition frame;
  frame.label = "DEMO$frame";
  frame.kind = rt::WindowKind::ApplicationFrame;
  frame.caption = "Runtime demo";
  frame.size = {319, 224};
  frame.status_zones = {-1, 80, 120, 45};
  // Entries with an action name a standard operation, while kOpenAnother has none and relies on
  // FrameController::TakeAccepted(). Separators carry no field number. An ampersand marks the
  // access letter that follows it, and accented letters are single bytes, such as \xF3 for an o
  // with an acute accent.
  frame.menus = {
      {.field = kFileMenu,
       .name = "?FileMenu",
       .text = "&Archivo",
       .items = {{.field = kOpenAnother,
                  .name = "?OpenAnother",
                  .text = "&Otra ventana",
                  .status_text = "Open another demo window"},
                 {.separator = true},
                 {.field = kPrintSetup,
                  .name = "?PrintSetup",
                  .text = "Configurar Imp&resora",
                  .status_text = "Setup Printer",
                  .action = StandardAction::PrintSetup},
                 {.separator = true},
                 {.field = kExit,
                  .name = "?Exit",
                  .text = "&Salir",
                  .status_text = "Exit this application",
                  .action = StandardAction::Close}}},
      {.field = kEditMenu,
       .name = "?EditMenu",
       .text = "&Edici\xF3n",
       .items =
           {{.field = kCut, .name = "?Cut", .text = "Cor&tar", .action = StandardAction::Cut},
            {.field = kCopy, .name = "?Copy", .text = "&Copiar", .action = StandardAction::Copy},
            {.field = kPaste,
             .name = "?Paste",
             .text = "&Pegar",
             .action = StandardAction::Paste}}},
      {.field = kWindowMenu,
       .name = "?Ventana",
       .text = "&Ventana",
       .items =
           {{.field = kTile, .name = "?Tile", .text = "&Mosaico", .action = StandardAction::Tile},
            {.field = kCascade,
             .name = "?Cascade",
             .text = "&Cascada",
             .action = StandardAction::Cascade}}},
      {.field = kHelpMenu,
       .name = "?Ayuda",
       .text = "Ay&uda",
       .items = {{.field = kHelpOnHelp,
                  .name = "?HelpOnHelp",
                  .text = "&Como Usar la Ayuda",
                  .action = StandardAction::HelpOnHelp}}},
  };
  return frame;
}

rt::WindowDefinition DemoChild() {
  rt::WindowDefinition window;
  window.label = "DEMO$child";
  // A child of this kind lives inside the ApplicationFrame that DemoFrame() describes.
  window.kind = rt::WindowKind::MdiChild;
  window.caption = "Every control";
  window.size = {211, 200};
  window.font = {"MS Sans Serif", 8, 400};
  window.background = 0xE3DEC8;
  // Parents are listed before the controls that name them: the sheet, then its tab, then the three
  // controls on the tab. The bands stack without overlapping: the sheet ends at 4 + 40 = 44, the
  // buttons run from 48 to 62, and the tree from 66 to 196 within a height of 200. Recheck these
  // sums when moving a control. Designated initialisers must follow the member order of the
  // struct, and members left out, such as the check box's width and height, keep their defaults.
  window.controls = {
      {.field = kSheet, .name = "?Sheet", .kind = ControlKind::Sheet, .at = {4, 4, 204, 40}},
      {.field = kTab, .name = "?Tab", .kind = ControlKind::Tab, .parent = kSheet},
      {.field = kOptions,
       .name = "?Options",
       .kind = ControlKind::DropList,
       .at = {23, 19, 120, 10},
       .format = "400L(2)|M@s100@",
       .background = 0xFFFFFF,
       .drop_rows = 8,
       .parent = kTab},
      {.field = kExact,
       .name = "?Exact",
       .kind = ControlKind::CheckBox,
       .at = {150, 19},
       .text = "Exactamente",
       .help = "Buscar Exactamente",
       .parent = kTab},
      {.field = kFind,
       .name = "?Find",
       .kind = ControlKind::Entry,
       .at = {7, 19, 13, 10},
       .picture = "s255",
       .help = "Buscar",
       .background = 0xFFFFFF,
       .parent = kTab},
      {.field = kSay,
       .name = "?Say",
       .kind = ControlKind::Button,
       .at = {3, 48, 100, 14},
       .text = "&Decir algo"},
      {.field = kExpandAll,
       .name = "?ExpandAll",
       .kind = ControlKind::Button,
       .at = {108, 48, 60, 14},
       .text = "&Expandir Todo"},
      {.field = kHide,
       .name = "?Hide",
       .kind = ControlKind::Button,
       .at = {172, 48, 35, 14},
       .text = "Ocultar"},
      {.field = kTree,
       .name = "?Tree",
       .kind = ControlKind::List,
       .at = {4, 66, 203, 130},
       .format = "88L(2)*ITQ'Nombre del Procedimiento'",
       .font = {"Arial", 8, 700},
       .background = 0xFFFFFF},
  };
  return window;
}

}  // namespace demo
