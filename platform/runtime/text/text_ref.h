#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace rt {

template <std::size_t N>
class FixedText;
template <std::size_t N>
class CString;

// A reference to a FixedText or CString variable of any width, so that a window can bind a control
// to whatever text variable its definition names. It reads and writes with the rules of the
// variable's own kind. It does not own the variable: the variable must outlive the reference.
class TextRef {
 public:
  // Fixed text without its trailing blanks; a C string up to its NUL.
  std::string_view Get() const;
  // Cut and padded as the variable's own Set would.
  void Set(std::string_view text);
  // The most bytes the variable holds: N for FixedText<N>, N - 1 for CString<N>.
  std::size_t Width() const;
  bool IsFixed() const { return fixed_; }

 private:
  template <std::size_t N>
  friend class FixedText;
  template <std::size_t N>
  friend class CString;

  TextRef(std::span<char> bytes, bool fixed) : bytes_(bytes), fixed_(fixed) {}

  std::span<char> bytes_;
  bool fixed_;
};

}  // namespace rt
