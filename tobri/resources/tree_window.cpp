/*
 * Describes the tree window as data: an MDI child with a search sheet at the top, a row of buttons
 * under the search fields and the tree list filling the rest. MakeTreeWindow builds the definition
 * once, and TreeWindow returns that same copy on each call. Sizes that other code may need come
 * from tree_layout.h, so the list's height follows from the window's.
 */
#include "tobri/resources/tree_window.h"

#include "tobri/resources/tree_layout.h"

namespace tobri {
namespace {

using rt::ControlKind;

constexpr long kWhite = 0xFFFFFF;

rt::WindowDefinition MakeTreeWindow() {
  rt::WindowDefinition window;
  window.label = "TOBRI$tobri002";
  window.kind = rt::WindowKind::MdiChild;
  // Nothing on screen names the window, the tree list, the tab or the option list: the names a
  // screen reader gives them say what a person sees there.
  window.accessible_name = "Arbol";
  window.size = kTreeWindowSize;
  window.icon = rt::kApplicationIcon;
  window.font = {"MS Sans Serif", 8, 400};
  window.background = 0xE3DEC8;
  // The list's height comes to 371 - 73 - 3 = 295, so it ends at 368, 3 units above the window's
  // bottom edge. Parents form a chain: the tab belongs to the sheet, and the search fields and the
  // hide button belong to the tab. The expand and contract buttons have no parent, though they
  // share the hide button's row; the three are 59 wide and 3 apart, at 15, 77 and 139. Their icons
  // and the list's cursor are files that make_images writes under these names.
  window.controls = {
      {.field = kUserDefinedButton,
       .name = "?Button1",
       .kind = ControlKind::Button,
       .at = {3, 58, 205, 14},
       .text = "Definidos por Usuario"},
      {.field = kExpandAllButton,
       .name = "?Button7",
       .kind = ControlKind::Button,
       .at = {77, 36, 59, 18},
       .text = "&Expandir Todo",
       .icon = "expandir.ico"},
      {.field = kContractAllButton,
       .name = "?Button8",
       .kind = ControlKind::Button,
       .at = {15, 36, 59, 18},
       .text = "Contraer Todo",
       .icon = "contraer.ico"},
      {.field = kTreeList,
       .name = "?LIST1",
       .kind = ControlKind::List,
       .at = {4, kTreeListTop, 203,
              TreeListHeight(kTreeWindowSize.height, kTreeListTop, kDefinedListMargin)},
       .format = "88L(2)*ITQ'Nombre del Procedimiento'",
       .accessible_name = "Opciones",
       .cursor = "mano.cur",
       .font = {"Arial", 8, 700},
       .background = kWhite},
      {.field = kSearchSheet, .name = "?SHEET1", .kind = ControlKind::Sheet, .at = {4, 4, 204, 54}},
      {.field = kSearchTab,
       .name = "?TAB1",
       .kind = ControlKind::Tab,
       .accessible_name = "Buscar Opciones",
       .parent = kSearchSheet},
      {.field = kOptionList,
       .name = "?LIST2",
       .kind = ControlKind::DropList,
       .at = {23, 19, 165, 10},
       .format = "400L(2)|M@s100@",
       .accessible_name = "Lista de Opciones",
       .background = kWhite,
       .drop_rows = 35,
       .parent = kSearchTab},
      {.field = kLocExact,
       .name = "?LOC:EXACT",
       .kind = ControlKind::CheckBox,
       .at = {191, 19},
       .text = "Exactamente",
       .help = "Buscar Exactamente",
       .parent = kSearchTab,
       .true_value = "1",
       .false_value = "0"},
      {.field = kLocFind,
       .name = "?loc:find",
       .kind = ControlKind::Entry,
       .at = {7, 19, 13, 10},
       .picture = "s255",
       .help = "Buscar",
       .background = kWhite,
       .parent = kSearchTab},
      {.field = kHideTreeButton,
       .name = "?Button4",
       .kind = ControlKind::Button,
       .at = {139, 36, 59, 18},
       .icon = "subir1.ico",
       .help = "Ocultar Arbol",
       .parent = kSearchTab},
  };
  return window;
}

}  // namespace

const rt::WindowDefinition& TreeWindow() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const rt::WindowDefinition definition = MakeTreeWindow();
  return definition;
}

}  // namespace tobri
