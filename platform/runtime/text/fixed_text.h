#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/runtime/text/text_bytes.h"
#include "platform/runtime/text/text_ref.h"

namespace rt {

// Exactly N bytes of Windows-1252 text, blank-padded on the right. Trailing blanks are padding:
// they are dropped when the text is shown or compared, so "ab" equals "ab   ".
template <std::size_t N>
class FixedText {
  static_assert(N > 0, "a fixed text holds at least one byte");

 public:
  static constexpr std::size_t kWidth = N;

  FixedText() { Clear(); }
  explicit FixedText(std::string_view text) { Set(text); }

  // Cut to N bytes, the rest filled with blanks.
  void Set(std::string_view text) { StoreFixed(bytes_, text); }
  void Clear() { bytes_.fill(' '); }

  // All N bytes, padding included.
  std::string_view Raw() const { return std::string_view(bytes_.data(), N); }
  std::string_view Trimmed() const { return TrimBlanks(Raw()); }
  std::string Str() const { return std::string(Trimmed()); }
  bool IsBlank() const { return Trimmed().empty(); }

  // Positions count from 1, as the program's text slicing does. Outside 1..N a read sees a blank
  // and a write is dropped.
  char At(std::size_t position) const { return InRange(position) ? bytes_[position - 1] : ' '; }
  void SetAt(std::size_t position, char byte) {
    if (InRange(position)) {
      bytes_[position - 1] = byte;
    }
  }

  TextRef Ref() { return TextRef(bytes_, true); }

  bool operator==(std::string_view other) const { return Trimmed() == TrimBlanks(other); }
  bool operator==(const char* other) const {
    return *this == (other == nullptr ? std::string_view() : std::string_view(other));
  }
  template <std::size_t M>
  bool operator==(const FixedText<M>& other) const {
    return Trimmed() == other.Trimmed();
  }

 private:
  static bool InRange(std::size_t position) { return position >= 1 && position <= N; }

  std::array<char, N> bytes_;
};

}  // namespace rt
