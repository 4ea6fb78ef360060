#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/store_types.h"

namespace admin {

// A mistake in how the tool was called; the run ends with exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command that could not be done; the run ends with exit code 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The words after the command's name: positional arguments in order, and options given as
// "--name value" or "--name=value". A lone "--" ends the options.
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> options;
  bool help = false;

  // The option's value, or `fallback` when it was not given.
  const std::string& Option(std::string_view name, const std::string& fallback) const;
};

// Splits the words, accepting only the options named in `allowed` (each takes a value).
Arguments SplitArguments(std::string_view command, const std::vector<std::string>& words,
                         const std::vector<std::string_view>& allowed);

// Whole numbers as the options take them; anything else is a UsageError naming the option.
long ParseTimer(std::string_view option, std::string_view text);
std::uint8_t ParseByte(std::string_view option, std::string_view text);
// Four bytes separated by commas, in the order add, change, delete, view only.
kev55::Rights ParseRights(std::string_view option, std::string_view text);

}  // namespace admin
