#pragma once

#include <string_view>

namespace rt {

// Runs a program from a command line without waiting for it: the text up to the first blank names
// the program, the rest reaches it as one argument. No shell takes part. False when it did not
// start.
bool RunCommand(std::string_view command_line);

}  // namespace rt
