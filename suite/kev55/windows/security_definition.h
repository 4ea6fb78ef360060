#pragma once

#include <string>
#include <vector>

#include "suite/kev55/store/security_store.h"

namespace kev55 {

// The procedure whose security is defined, and the controls its window lists.
struct DefinitionSubject {
  std::string application;
  std::string procedure;
  // The control names, without trailing blanks, in the window's own order.
  std::vector<std::string> controls;
};

// Opens the security definition of the procedure as a modal window on the calling thread and runs
// it until the user saves or cancels. It shows the procedure's rules flag and, for each group the
// store knows, the rule of each control; "Guardar" writes the flag and every changed rule in one
// transaction, and a store that refuses the write leaves the window open with its edits. Keeps
// little on the stack: it runs on the caller's window thread.
void RunSecurityDefinition(SecurityStore& store, const DefinitionSubject& subject);

}  // namespace kev55
