#pragma once

#include "platform/runtime/window/window_definition.h"

namespace tobri {

// Field numbers of the tree window, in the order of its definition, named by what each control is
// for; the names the definition gives the controls ("?Button1", "?LIST1", ...) stay the window's
// own.
enum TreeField {
  // "Definidos por Usuario": starts Jorva:brwBAT.
  kUserDefinedButton = 1,
  kExpandAllButton = 2,
  kContractAllButton = 3,
  kTreeList = 4,
  // The sheet and its one tab that hold the search: the option list, the exact check box, the find
  // entry and the hide button.
  kSearchSheet = 5,
  kSearchTab = 6,
  kOptionList = 7,
  kLocExact = 8,
  kLocFind = 9,
  kHideTreeButton = 10,
};

// TOBRI$tobri002, label P1$WINDOW: the option tree window.
const rt::WindowDefinition& TreeWindow();

}  // namespace tobri
