#pragma once

#include <optional>
#include <string_view>

namespace rt {

// A command line as the program writes it: a bare program name, then everything after the first
// blank as the program's single argument.
struct CommandLine {
  std::string_view program;
  std::optional<std::string_view> argument;
};

// Leading blanks are skipped. Nothing left means no program was named: no value.
std::optional<CommandLine> SplitCommandLine(std::string_view line);

}  // namespace rt
