#pragma once

#include <string>

// The program's own command line, as the process entry received it.

namespace tobri {

void KeepCommandLine(int argc, char** argv);

// Argument `position` (1 for the first after the program's name) in Windows-1252, or an empty text
// when the command line has no such argument.
std::string Argument(int position);

// Overwrites argument `position` in the process's own argument memory, so that the process list no
// longer shows it.
void WipeArgument(int position);

}  // namespace tobri
