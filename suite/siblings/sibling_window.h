#pragma once

#include "platform/runtime/window/window_definition.h"
#include "suite/siblings/login_argument.h"
#include "suite/siblings/sibling.h"

namespace siblings {

// The fields of a sibling program's window.
enum SiblingWindowField {
  kProgramPrompt = 1,
  kUserPrompt = 2,
  kGroupPrompt = 3,
  kCompanyPrompt = 4,
  kCloseButton = 5
};

// The small window a sibling program shows on the desktop: captioned with its subject, it says
// which program it is and whom it was started for (user, group and company; the login the menu
// hands on names no application), never the password, and closes with "&Cerrar".
rt::WindowDefinition SiblingWindow(const SiblingProgram& program, const Login& login);

// Runs that window on the calling runtime thread until the user closes it.
void ShowSiblingWindow(const SiblingProgram& program, const Login& login);

}  // namespace siblings
