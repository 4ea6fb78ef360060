#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/text/text_bytes.h"
#include "platform/runtime/text/text_ref.h"

namespace rt {

// A C string in N bytes: at most N - 1 bytes of Windows-1252 text, then NUL. Unlike FixedText,
// blanks are text here and compare exactly.
template <std::size_t N>
class CString {
  static_assert(N > 0, "a C string needs room for its NUL");

 public:
  static constexpr std::size_t kCapacity = N;

  CString() = default;
  explicit CString(std::string_view text) { Set(text); }

  // Cut to N - 1 bytes. A NUL inside `text` ends the stored text there.
  void Set(std::string_view text) { StoreCString(bytes_, text); }
  void Clear() { bytes_.fill('\0'); }

  std::string_view View() const { return CStringView(bytes_); }
  std::string Str() const { return std::string(View()); }
  bool IsEmpty() const { return bytes_[0] == '\0'; }

  TextRef Ref() { return TextRef(bytes_, false); }

  bool operator==(std::string_view other) const { return View() == other; }

 private:
  std::array<char, N> bytes_{};
};

}  // namespace rt
