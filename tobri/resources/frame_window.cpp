/*
 * Describes the application frame as data: its caption, images, status zones and four menus.
 * MakeFrameWindow fills the definition once, and FrameWindow hands out that single copy.
 * FrameControls takes its table of control rules from the same menus, so a change to a name or to
 * the order here reaches the security library too.
 */
#include "tobri/resources/frame_window.h"

namespace tobri {
namespace {

using rt::MenuItemDefinition;
using rt::StandardAction;

// Has neither name nor field of its own; MenuEntriesOf passes over it.
MenuItemDefinition Separator() { return MenuItemDefinition{.separator = true}; }

rt::WindowDefinition MakeFrameWindow() {
  rt::WindowDefinition frame;
  frame.label = "TOBRI$tobri001";
  frame.kind = rt::WindowKind::ApplicationFrame;
  frame.caption = "Menu Principal Nomina";
  // This icon and the wallpaper below are files that make_images writes under exactly these names,
  // so a rename has to be made in both places.
  frame.icon = "KORVA.ICO";
  frame.wallpaper = "Fondo KORVANTE NUEVO NOMINA.jpg";
  frame.size = {319, 224};
  frame.status_zones = {-1, 80, 120, 45};
  // Entries with an action name a standard one; the three without, kArchivoRestaurarArbol,
  // kHelpindex and kHelpSearch, are the cases of FrameController::TakeAccepted. A new entry
  // without an action needs a case there. Leaving out the separators, the menus give 15 rows,
  // fields -1 to -15 in descending order. The \xF3 is a single-byte accented o, not UTF-8, and the
  // escape ends there only because the n after it is no hexadecimal digit.
  frame.menus = {
      {.field = kFileMenu,
       .name = "?FileMenu",
       .text = "&Archivo",
       .items = {Separator(),
                 {.field = kArchivoRestaurarArbol,
                  .name = "?ArchivoRestaurarArbol",
                  .text = "&Restaurar Arbol"},
                 Separator(),
                 {.field = kPrintSetup,
                  .name = "?PrintSetup",
                  .text = "Configurar Imp&resora",
                  .status_text = "Setup Printer",
                  .action = StandardAction::PrintSetup},
                 Separator(),
                 {.field = kExit,
                  .name = "?Exit",
                  .text = "&Salir",
                  .status_text = "Exit this application",
                  .action = StandardAction::Close}}},
      {.field = kEditMenu,
       .name = "?EditMenu",
       .text = "&Edici\xF3n",
       .items = {{.field = kCut,
                  .name = "?Cut",
                  .text = "Cor&tar",
                  .status_text = "Eliminar un item y llevarlo al Portapapeles",
                  .action = StandardAction::Cut},
                 {.field = kCopy,
                  .name = "?Copy",
                  .text = "&Copiar",
                  .status_text = "Copiar un item al Portapapeles",
                  .action = StandardAction::Copy},
                 {.field = kPaste,
                  .name = "?Paste",
                  .text = "&Pegar",
                  .status_text = "Traer el contenido del Portapapeles",
                  .action = StandardAction::Paste}}},
      {.field = kVentana,
       .name = "?Ventana",
       .text = "&Ventana",
       .status_text = "Create and Arrange windows",
       .items = {{.field = kTile,
                  .name = "?Tile",
                  .text = "&Mosaico",
                  .status_text = "Make all open windows visible",
                  .action = StandardAction::Tile},
                 {.field = kCascade,
                  .name = "?Cascade",
                  .text = "&Cascada",
                  .status_text = "Stack all open windows",
                  .action = StandardAction::Cascade}}},
      {.field = kAyuda,
       .name = "?Ayuda",
       .text = "Ay&uda",
       .status_text = "Windows Help",
       .items = {{.field = kHelpindex,
                  .name = "?Helpindex",
                  .text = "Registro",
                  .status_text = "View the contents of the help file"},
                 {.field = kHelpSearch,
                  .name = "?HelpSearch",
                  .text = "&Buscar Ayuda Acerca...",
                  .status_text = "Search for help on a subject"},
                 {.field = kHelpOnHelp,
                  .name = "?HelpOnHelp",
                  .text = "&Como Usar la Ayuda",
                  .status_text = "How to use Windows Help",
                  .action = StandardAction::HelpOnHelp}}},
  };
  return frame;
}

}  // namespace

const rt::WindowDefinition& FrameWindow() {
  // Built on the first call, with initialization guarded by the language when threads race, and
  // kept until the program ends, so references to it stay valid.
  static const rt::WindowDefinition definition = MakeFrameWindow();
  return definition;
}

}  // namespace tobri
