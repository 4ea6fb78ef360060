/*
 * Describes the windows that the display tests drive and runs them as a small program. Three
 * functions build plain window definitions; the Run functions open them, bind data and pass events
 * through a shared loop that fills a WindowLog. RunFrame is the entry: it opens the frame, starts
 * one every-control window on its own thread, then starts more windows as menu entries are
 * accepted. Each thread has its own window and data, while the log is shared by reference and must
 * outlive them all. Tests depend on the exact texts, sizes and row order given here.
 */
#include "platform/qt/tests/test_windows.h"

#include <cstdint>
#include <cstdlib>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "platform/runtime/window/window.h"

namespace qtdisplay::testing {
namespace {

using rt::ControlKind;
using rt::StandardAction;

// Test windows are not about stacks: they get room to spare in every build.
constexpr std::size_t kStack = 1 << 20;

// Runs one every-control window from opening to close. The queue, binding and variables are
// declared before the window, so they are destroyed after it and what it is bound to outlives it.
// Each call has its own set, so two open windows do not share rows or text.
void RunEvery(WindowLog& log) {
  rt::Queue<TreeRow> rows;
  // The sign of a level tells whether a row is contracted: -1 on the first hides the two level 2
  // rows after it, and -2 on "Prestamos" hides the two at level 3. Accents are single bytes, F3
  // for ó. One literal is split in two because a hex escape swallows every hex digit that follows,
  // and the "a" of "as" would join it.
  const std::vector<std::pair<const char*, long>> tree = {{"Administraci\xF3n", -1},
                                                          {"Instalaci\xF3n de Archivos", 2},
                                                          {"Compa\xF1\xED"
                                                           "as de Acceso",
                                                           2},
                                                          {"N\xF3mina", 1},
                                                          {"Empleados", 2},
                                                          {"Altas", 3},
                                                          {"Bajas", 3},
                                                          {"Pagos", 2},
                                                          {"Prestamos", -2},
                                                          {"Solicitudes", 3},
                                                          {"Abonos", 3},
                                                          {"Reportes", 1},
                                                          {"Mensuales", 2},
                                                          {"Anuales", 2},
                                                          {"Ayuda", 1}};
  for (const auto& [text, level] : tree) {
    // The whole buffer is replaced for each row, so nothing set for the one before carries over.
    rows.Buffer() = TreeRow{.text = text};
    rows.Buffer().level = level;
    rows.Append();
  }
  // Row 5 draws with its own colours: dark red on pale yellow, white on dark red when selected.
  rows.Row(5).colours[0] = 0x000080;
  // Colours hold red in the lowest byte: C0FFFF is blue C0, green FF and red FF, a pale yellow,
  // and 000080 is a dark red.
  rows.Row(5).colours[1] = 0xC0FFFF;
  rows.Row(5).colours[2] = 0xFFFFFF;
  rows.Row(5).colours[3] = 0x000080;
  rt::QueueBinding<TreeRow> binding(rows);
  rt::FixedText<255> find;
  std::uint8_t exact = 0;

  rt::Window window(EveryControlWindow(), std::string(kEveryProcedure));
  // Both lists show the same queue; only the tree leaves out what lies under contracted rows.
  window.BindList(kTree, binding);
  window.BindList(kOptions, binding);
  window.BindText(kFind, find.Ref());
  window.BindByte(kExact, exact);
  window.Alert(rt::key::AltF12);
  window.Open();
  window.Focus(kFind);
  test_support::RunLoop(window, log, [&](const rt::Event& event, WindowRecord& record) {
    // The selection and the bound text are recorded for every event, before the return below, so a
    // test can read them from whichever event it looks up.
    record.selected = window.Selected(kTree);
    record.find = find.Str();
    // An event may carry no row, or one the queue does not hold. Testing for at least 1 first also
    // keeps a negative number from turning into a huge one in the cast.
    if (event.row >= 1 && rows.Holds(static_cast<std::size_t>(event.row))) {
      record.level = rows.Row(static_cast<std::size_t>(event.row)).level;
    }
    if (event.code != rt::event::Accepted) return;
    if (event.field == kAsk) {
      // The answer goes into the record of the very event that asked, where a test can find it.
      record.answer =
          rt::Message("\xBFSeguimos?|Segunda l\xEDnea", "Pregunta", rt::MessageIcon::Question,
                      rt::button::Yes | rt::button::No, rt::button::No);
    }
    // Row 5 is the one with its own colours, so selecting it also brings its selected pair into
    // use.
    if (event.field == kSelectFifth) window.Select(kTree, 5);
  });
}

// Its only button has field number 1, the same as kAsk; the procedure name is what keeps the two
// apart in the log.
void RunModal(WindowLog& log) {
  rt::Window window(ModalWindow(), std::string(kModalProcedure));
  window.Open();
  test_support::RunLoop(window, log);
}

}  // namespace

// Menu entries use negative field numbers and controls positive ones, so an event's field tells
// which it came from. The entries to be disabled or hidden look ordinary here, because RunFrame
// changes them once the window is open.
rt::WindowDefinition TestFrame() {
  rt::WindowDefinition frame;
  frame.label = "TEST$frame";
  frame.kind = rt::WindowKind::ApplicationFrame;
  frame.caption = "Prueba del display";
  frame.icon = "plus.ico";
  frame.wallpaper = "wallpaper.jpg";
  frame.size = {330, 300};
  // The -1 marks the zone that takes the width left over; the others are fixed, in dialog units.
  frame.status_zones = {-1, 80, 120, 45};
  // Entries with an action are carried out by the display. Those without one reach the frame's
  // loop as accepted events, where RunFrame acts on kAnother and kModal and lets the rest, such as
  // kNothing, pass.
  frame.menus = {
      {.field = kFileMenu,
       .name = "?FileMenu",
       .text = "&Archivo",
       .items =
           {{.field = kAnother,
             .name = "?Another",
             .text = "&Otra ventana",
             .status_text = "Abre otra ventana"},
            {.field = kNothing, .name = "?Nothing", .text = "&Nada", .status_text = "No hace nada"},
            {.field = kModal, .name = "?Modal", .text = "&Modal"},
            {.field = kDisabledEntry, .name = "?Disabled", .text = "&Desactivada"},
            {.field = kHiddenEntry, .name = "?Hidden", .text = "Ocu&lta"},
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

// Every control here is a case some test relies on: a button with an icon that cannot be loaded,
// one with an icon but no text, a check box without a size, a tab with only an accessible name.
// The sheet is listed before its tab, and the tab before the controls that name it as parent.
// Places are dialog units of the font given below.
rt::WindowDefinition EveryControlWindow() {
  rt::WindowDefinition window;
  window.label = "TEST$every";
  window.kind = rt::WindowKind::MdiChild;
  window.caption = "Todos los controles";
  window.size = {211, 262};
  window.font = {"MS Sans Serif", 8, 400};
  window.background = 0xE3DEC8;
  window.controls = {
      {.field = kAsk,
       .name = "?Button1",
       .kind = ControlKind::Button,
       .at = {3, 58, 205, 14},
       .text = "Definidos por Usuario"},
      {.field = kSelectFifth,
       .name = "?Button7",
       .kind = ControlKind::Button,
       .at = {77, 36, 59, 18},
       .text = "&Expandir Todo",
       .icon = "plus.ico"},
      {.field = kMissingIcon,
       .name = "?Button8",
       .kind = ControlKind::Button,
       .at = {15, 36, 59, 18},
       .text = "Contraer Todo",
       .icon = "missing.ico"},
      {.field = kTree,
       .name = "?LIST1",
       .kind = ControlKind::List,
       .at = {4, 73, 203, 170},
       .format = "88L(2)*ITQ'Nombre del Procedimiento'",
       .accessible_name = "Opciones",
       .cursor = "hand.cur",
       .font = {"Arial", 8, 700},
       .background = 0xFFFFFF},
      {.field = kSheet, .name = "?SHEET1", .kind = ControlKind::Sheet, .at = {4, 4, 204, 54}},
      {.field = kTab,
       .name = "?TAB1",
       .kind = ControlKind::Tab,
       .accessible_name = "Buscar Opciones",
       .parent = kSheet},
      {.field = kOptions,
       .name = "?LIST2",
       .kind = ControlKind::DropList,
       .at = {23, 19, 165, 10},
       .format = "400L(2)|M@s100@",
       .background = 0xFFFFFF,
       .drop_rows = 35,
       .parent = kTab},
      {.field = kExact,
       .name = "?LOC:EXACT",
       .kind = ControlKind::CheckBox,
       .at = {191, 19},
       .text = "Exactamente",
       .help = "Buscar Exactamente",
       .parent = kTab},
      {.field = kFind,
       .name = "?loc:find",
       .kind = ControlKind::Entry,
       .at = {7, 19, 13, 10},
       .picture = "s255",
       .help = "Buscar",
       .background = 0xFFFFFF,
       .parent = kTab},
      {.field = kIconOnly,
       .name = "?Button4",
       .kind = ControlKind::Button,
       .at = {139, 36, 59, 18},
       .icon = "plus.ico",
       .help = "Ocultar Arbol"},
      {.field = kPrompt,
       .name = "?Prompt",
       .kind = ControlKind::Prompt,
       .at = {4, 248, 200, 10},
       .text = "Doble clic o Intro abre la opci\xF3n"},
  };
  return window;
}

// The button is centred across the window: 35 units on each side of its 50 make the full 120.
rt::WindowDefinition ModalWindow() {
  rt::WindowDefinition window;
  window.label = "TEST$modal";
  window.kind = rt::WindowKind::Modal;
  window.caption = "Ventana modal";
  window.size = {120, 40};
  window.font = {"MS Sans Serif", 8, 400};
  window.controls = {{.field = 1,
                      .name = "?Close",
                      .kind = ControlKind::Button,
                      .at = {35, 12, 50, 14},
                      .text = "Cerrar"}};
  return window;
}

int RunFrame(WindowLog& log) {
  rt::Window window(TestFrame(), std::string(kFrameProcedure));
  window.Open();
  // Zone 0 gets its text at run time. The others stay empty, which is what the test of their
  // spoken names needs.
  window.SetStatusText(0, "Listo");
  window.SetDisabled(kDisabledEntry, true);
  window.SetHidden(kHiddenEntry, true);
  window.Display();
  // The first child is started only after the frame has been opened, adjusted and displayed. The
  // thread's lambda keeps a reference to the log, not a copy.
  rt::Start(
      kEveryProcedure, [&log] { RunEvery(log); }, kStack);
  test_support::RunLoop(window, log, [&](const rt::Event& event, WindowRecord&) {
    if (event.code != rt::event::Accepted) return;
    // Each choice starts a further thread with a window of its own, even while earlier ones are
    // still open.
    if (event.field == kAnother)
      rt::Start(
          kEveryProcedure, [&log] { RunEvery(log); }, kStack);
    if (event.field == kModal)
      rt::Start(
          kModalProcedure, [&log] { RunModal(log); }, kStack);
  });
  return 0;
}

}  // namespace qtdisplay::testing
