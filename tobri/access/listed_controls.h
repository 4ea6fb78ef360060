#pragma once

#include <span>
#include <vector>

#include "platform/runtime/window/window_definition.h"
#include "tobri/access/control_access.h"

// A window's control table read from its definition, so that each control is listed by the name
// its definition gives it. The table refers to the definition's names: it lives no longer than the
// definition.
namespace tobri {

// Every menu and menu entry of the definition but the separators, each menu before its entries, in
// the order of the definition.
std::vector<ListedControl> MenuEntriesOf(const rt::WindowDefinition& definition);

// The controls of the given fields, in the order given. A field the definition does not hold is a
// rt::DefinitionError.
std::vector<ListedControl> ControlsOf(const rt::WindowDefinition& definition,
                                      std::span<const int> fields);

}  // namespace tobri
