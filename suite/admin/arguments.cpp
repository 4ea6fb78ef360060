#include "suite/admin/arguments.h"

#include <charconv>
#include <limits>

#include "suite/kev55/engine/server_connection.h"

namespace admin {
namespace {

template <typename Number>
bool ParseWhole(std::string_view text, Number low, Number high, Number& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && stop == end && out >= low && out <= high;
}

}  // namespace

std::string StoreName::Shown() const {
  return server ? "on the server '" + kev55::ConnectionStringShown(*server) + "'" : file;
}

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
    if (options_ended || !word.starts_with("--") || word.size() == 2) {
      if (!options_ended && word == "--") {
        options_ended = true;
      } else {
        arguments.positional.push_back(word);
      }
      continue;
    }
    if (word == "--help") {
      arguments.help = true;
      continue;
    }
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
      value = words[++i];
    } else {
      throw UsageError("option --" + name + " needs a value");
    }
    if (!arguments.options.emplace(name, std::move(value)).second) {
      throw UsageError("option --" + name + " is given twice");
    }
  }
  return arguments;
}

long ParseTimer(std::string_view option, std::string_view text) {
  long value = 0;
  if (!ParseWhole(text, 0L, std::numeric_limits<long>::max(), value)) {
    throw UsageError("--" + std::string(option) +
                     " takes a whole number of hundredths of a"
                     " second, 0 or more");
  }
  return value;
}

std::uint8_t ParseByte(std::string_view option, std::string_view text) {
  unsigned value = 0;
  if (!ParseWhole(text, 0U, 255U, value)) {
    throw UsageError("--" + std::string(option) + " takes a whole number from 0 to 255");
  }
  return static_cast<std::uint8_t>(value);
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
