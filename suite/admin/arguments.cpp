/*
 * Splits a command's words into positional words, options and a help flag, and turns option texts
 * into checked numbers, times and rights. SplitArguments checks option names against the command's
 * list but not their values; the Parse functions check those, and use the option's name just for
 * the message. Bad input of either kind throws UsageError. The numeric checks all rest on
 * ParseWhole.
 */
#include "suite/admin/arguments.h"

#include <charconv>
#include <chrono>
#include <limits>

#include "suite/kev55/server/server_connection.h"

namespace admin {
namespace {

// The number must fill the whole text: "12x" stops at the x and is refused, as are a leading blank
// or plus sign and a number too large for the type. On a false answer `out` may still have
// changed: "300" with a limit of 255 leaves 300 in it.
template <typename Number>
bool ParseWhole(std::string_view text, Number low, Number high, Number& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && out >= low && out <= high;
}

// The number of `size` digits at `at` of a text that has digits there, when it lies from `low` to
// `high`.
bool NumberAt(std::string_view text, std::size_t at, std::size_t size, unsigned low, unsigned high,
              unsigned& out) {
  return ParseWhole(text.substr(at, size), low, high, out);
}

bool IsTrailTime(std::string_view text) {
  // A 9 stands for any digit, other characters for themselves. The first 10 characters are the
  // pattern of a date alone, so one pattern serves both lengths, and the length check keeps the
  // index inside it.
  constexpr std::string_view kPattern = "9999-99-99T99:99:99Z";
  if (text.size() != 10 && text.size() != kPattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == '9' ? !digit : text[i] != kPattern[i]) return false;
  }
  unsigned year = 0;
  unsigned month = 0;
  unsigned day = 0;
  // The result needs no check: four digits cannot leave the range 0 to 9999.
  NumberAt(text, 0, 4, 0, 9999, year);
  if (!NumberAt(text, 5, 2, 1, 12, month) || !NumberAt(text, 8, 2, 1, 31, day)) return false;
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                         std::chrono::month(month), std::chrono::day(day)};
  unsigned unit = 0;
  // ok() catches days that the month lacks: 2023-02-29 passes the limit of 31 above and is refused
  // here. Seconds end at 59, so a leap second is refused too.
  return date.ok() && (text.size() == 10 ||
                       (NumberAt(text, 11, 2, 0, 23, unit) && NumberAt(text, 14, 2, 0, 59, unit) &&
                        NumberAt(text, 17, 2, 0, 59, unit)));
}

}  // namespace

std::string StoreName::Shown() const {
  return server ? "on the server '" + kev55::ConnectionStringShown(*server) + "'" : file;
}

// The answer refers either into `options` or to the caller's own fallback, so a temporary passed
// as fallback must not be used beyond the full expression of the call.
const std::string& Arguments::Option(std::string_view name, const std::string& fallback) const {
  const auto found = options.find(name);
  return found == options.end() ? fallback : found->second;
}

Arguments SplitArguments(std::string_view command, const std::vector<std::string>& words,
                         const std::vector<std::string_view>& allowed) {
  Arguments arguments;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // A word with a single dash is positional. The first bare "--" ends the options and is
    // dropped; after it every word is positional, a second "--" included.
    if (options_ended || !word.starts_with("--") || word.size() == 2) {
      if (!options_ended && word == "--") {
        options_ended = true;
      } else {
        arguments.positional.push_back(word);
      }
      continue;
    }
    // Accepted for every command without being in `allowed`. Splitting goes on, so a wrong option
    // after it still throws.
    if (word == "--help") {
      arguments.help = true;
      continue;
    }
    // The first equals sign divides name from value: in "--timer=30" it is at 7, so the name is
    // the 5 characters from 2 on, and a value may hold further equals signs.
    const std::size_t equals = word.find('=');
    const std::string name =
        word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    bool known = false;
    for (std::string_view option : allowed) known = known || option == name;
    if (!known) {
      throw UsageError("unknown option --" + name + " for " + std::string(command));
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is the value whatever it looks like, even with leading dashes, and advancing
      // i keeps it from being read as a word of its own.
      value = words[++i];
    } else {
      throw UsageError("option --" + name + " needs a value");
    }
    // emplace does not overwrite an existing entry but answers false, which is how a repeated
    // option is noticed.
    if (!arguments.options.emplace(name, std::move(value)).second) {
      throw UsageError("option --" + name + " is given twice");
    }
  }
  return arguments;
}

long ParseTimer(std::string_view option, std::string_view text) {
  long value = 0;
  // "-1" parses as a long and is then refused by the lower limit.
  if (!ParseWhole(text, 0L, std::numeric_limits<long>::max(), value)) {
    throw UsageError("--" + std::string(option) +
                     " takes a whole number of hundredths of a"
                     " second, 0 or more");
  }
  return value;
}

std::uint8_t ParseByte(std::string_view option, std::string_view text) {
  unsigned value = 0;
  // Read into a wider type and limited to 255 first, so the cast below loses nothing.
  if (!ParseWhole(text, 0U, 255U, value)) {
    throw UsageError("--" + std::string(option) + " takes a whole number from 0 to 255");
  }
  return static_cast<std::uint8_t>(value);
}

// `high` is itself allowed; 0 is not.
long long ParseCount(std::string_view option, std::string_view text, long long high) {
  long long value = 0;
  if (!ParseWhole(text, 1LL, high, value)) {
    throw UsageError("--" + std::string(option) + " takes a whole number from 1 to " +
                     std::to_string(high));
  }
  return value;
}

// Gives back the caller's own string unchanged, so the result lives no longer than `text`, and a
// date without a time stays one.
const std::string& ParseTrailTime(std::string_view option, const std::string& text) {
  if (!IsTrailTime(text)) {
    throw UsageError("--" + std::string(option) +
                     " takes a date YYYY-MM-DD or a time YYYY-MM-DDTHH:MM:SSZ in UTC, not '" +
                     text + "'");
  }
  return text;
}

kev55::Rights ParseRights(std::string_view option, std::string_view text) {
  std::uint8_t bytes[4] = {};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    unsigned value = 0;
    // The count is tested first, so a fifth part never reaches the array. Setting 5 marks any bad
    // part, so the single test after the loop covers too many, too few and malformed: "1,2,3" ends
    // with 3, while "1,,3,4" and "1,2,3,4," end with 5.
    if (count == 4 || !ParseWhole(part, 0U, 255U, value)) {
      count = 5;
      break;
    }
    bytes[count++] = static_cast<std::uint8_t>(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != 4) {
    throw UsageError("--" + std::string(option) +
                     " takes four numbers from 0 to 255 separated by"
                     " commas (add,change,delete,view-only)");
  }
  return kev55::Rights{bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace admin
