#pragma once

#include <string>
#include <string_view>

namespace rt {

// Where a program was found, or why not: exactly one of the two is non-empty.
struct ProgramLookup {
  std::string path;
  std::string error;
};

// Looks for the bare file name `name` in `own_directory` first, then in each absolute directory
// of the colon-separated `search_path`. Empty and relative entries are skipped, so the working
// directory is never searched. Only regular files we may execute count.
ProgramLookup FindProgram(std::string_view name, std::string_view own_directory,
                          std::string_view search_path);

// The directory that holds the running executable; empty when the system cannot say.
std::string OwnDirectory();

}  // namespace rt
