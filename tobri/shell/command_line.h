#pragma once

#include <string>

// The program's own command line, as the process entry received it.

namespace tobri {

// Keeps the command line and, at once, takes the password (argument 2) out of the process's own
// argument memory, so that the process list no longer shows it; the other arguments stay as they
// are. Keeping the same argument list again changes nothing.
void KeepCommandLine(int argc, char** argv);

// Argument `position` (1 for the first after the program's name) in Windows-1252, or an empty text
// when the command line has no such argument.
std::string Argument(int position);

// Overwrites the kept password once it has been read.
void ForgetPassword();

}  // namespace tobri
