/*
 * Flattens a window definition into the name and field rows that the control rules work on. Menus
 * are walked as a tree and yield every entry, while ordinary controls are picked by field number.
 */
#include "tobri/access/listed_controls.h"

#include <algorithm>
#include <string>

#include "platform/runtime/window/window.h"

namespace tobri {
namespace {

void AddMenuEntries(const std::vector<rt::MenuItemDefinition>& entries,
                    std::vector<ListedControl>& listed) {
  for (const rt::MenuItemDefinition& entry : entries) {
    if (entry.separator) continue;
    listed.push_back({entry.name, entry.field});
    // Recursing straight after the push puts a menu's row ahead of its entries' rows, at any
    // depth.
    AddMenuEntries(entry.items, listed);
  }
}

}  // namespace

std::vector<ListedControl> MenuEntriesOf(const rt::WindowDefinition& definition) {
  std::vector<ListedControl> listed;
  AddMenuEntries(definition.menus, listed);
  return listed;
}

std::vector<ListedControl> ControlsOf(const rt::WindowDefinition& definition,
                                      std::span<const int> fields) {
  std::vector<ListedControl> listed;
  for (const int field : fields) {
    // A field given twice yields two rows. An unknown field throws, so the caller never receives a
    // partial table.
    const auto control =
        std::ranges::find(definition.controls, field, &rt::ControlDefinition::field);
    if (control == definition.controls.end()) {
      throw rt::DefinitionError(definition.label + " has no control of field " +
                                std::to_string(field));
    }
    listed.push_back({control->name, control->field});
  }
  return listed;
}

}  // namespace tobri
