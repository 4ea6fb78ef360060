#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/store/store_types.h"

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

// A store as the command line names it: a file, or the libpq connection string of a PostgreSQL
// server, whose session's current schema holds the store.
struct StoreName {
  std::string file;
  std::optional<std::string> server;

  // As messages show it: the file, or "on the server '...'" with the connection string as libpq
  // reads it and any password in it as ***, never the string as it was given.
  std::string Shown() const;
};

// The words after the command's name: positional arguments in order, and options given as
// "--name value" or "--name=value". A lone "--" ends the options. The stores the command works on
// are taken out of the positional arguments into `stores` (see commands.h).
struct Arguments {
  // The command's name and every word after it, as they were given: what the trail records.
  std::vector<std::string> given;
  std::vector<StoreName> stores;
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
// A whole number of 1 or more, at most `high`.
long long ParseCount(std::string_view option, std::string_view text, long long high);
// A date "YYYY-MM-DD" or a time "YYYY-MM-DDTHH:MM:SSZ" in UTC, as the trail writes its times; the
// text is returned as it is.
const std::string& ParseTrailTime(std::string_view option, const std::string& text);
// Four bytes separated by commas, in the order add, change, delete, view only.
kev55::Rights ParseRights(std::string_view option, std::string_view text);

}  // namespace admin
