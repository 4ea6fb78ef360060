#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/result/result.h"

namespace rt {

// Where the program was found, or why not. Looks for the bare file name `name` in `own_directory`
// first, then in each absolute directory of the colon-separated `search_path`. Empty and relative
// entries are skipped, so the working directory is never searched. Only regular files we may
// execute count.
Result<std::string> FindProgram(std::string_view name, std::string_view own_directory,
                                std::string_view search_path);

// The directory that holds the running executable; empty when the system cannot say.
std::string OwnDirectory();

}  // namespace rt
