#pragma once

#include "platform/runtime/core/program_main.h"

namespace tobri {

// The display the program runs on when the environment does not ask for the headless one: the Qt
// display where the build has it, else none.
rt::DisplayHostFactory DesktopDisplay();

}  // namespace tobri
