/*
 * Reads the server timeout from the INI settings, falling back to the default with a warning when
 * the value is unusable.
 */
#include "suite/kev55/server_timeout.h"

namespace kev55 {

std::chrono::seconds ServerTimeout(const classlib::INIClass& ini, std::string& warning) {
  warning.clear();
  constexpr long kLongest = 300;
  constexpr long kNotANumber = -1;
  const std::string text = ini.Fetch("KEV55", "ServerTimeout");
  if (text.empty()) return kDefaultServerTimeout;
  const long seconds = ini.FetchLong("KEV55", "ServerTimeout", kNotANumber);
  // A result of -1 is either the fallback or a value really written as -1; comparing the text
  // makes the latter out of range, not "not a number".
  const bool number = seconds != kNotANumber || text == "-1";
  if (number && seconds >= 1 && seconds <= kLongest) return std::chrono::seconds(seconds);
  warning = "[KEV55] ServerTimeout \"" + text + "\" is " +
            (number ? "out of range" : "not a number") + ": it is whole seconds from 1 to " +
            std::to_string(kLongest) + "; " + std::to_string(kDefaultServerTimeout.count()) +
            " is used";
  return kDefaultServerTimeout;
}

}  // namespace kev55
