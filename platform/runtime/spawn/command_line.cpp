#include "platform/runtime/spawn/command_line.h"

namespace rt {

std::optional<CommandLine> SplitCommandLine(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  line.remove_prefix(start);
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) {
    return CommandLine{line, std::nullopt};
  }
  CommandLine parts{line.substr(0, blank), std::nullopt};
  // The rest goes on untouched, blanks and quotes included: no shell will ever read it.
  if (std::string_view rest = line.substr(blank + 1); !rest.empty()) {
    parts.argument = rest;
  }
  return parts;
}

}  // namespace rt
