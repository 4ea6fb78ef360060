/*
 * Builds the text of one trace event from words of mixed types, each appended by the overload that
 * fits it, and hands it to Line.
 */
#pragma once

#include <string>
#include <type_traits>

namespace rt::trace {

namespace detail {
inline void Append(std::string& out, std::string_view word) { out.append(word); }
inline void Append(std::string& out, const char* word) { out.append(word); }
inline void Append(std::string& out, const std::string& word) { out.append(word); }
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
void Append(std::string& out, Number number) {
  // A bool or char comes out as its number: true gives 1.
  out.append(std::to_string(number));
}
}  // namespace detail

template <typename... Words>
void Write(const Words&... words) {
  if (!Enabled()) return;
  std::string line;
  bool first = true;
  ((line.append(first ? "" : " "), detail::Append(line, words), first = false), ...);
  Line(line);
}

}  // namespace rt::trace
