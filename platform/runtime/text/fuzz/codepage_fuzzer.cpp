// libFuzzer target over the code page conversions. Every input is taken both as UTF-8 and as
// Windows-1252, and the conversions' promises are checked on it; a broken one aborts the run.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/runtime/text/codepage.h"

namespace {

constexpr std::string_view kUndefinedBytes = "\x81\x8D\x8F\x90\x9D";

// Calls `abort` itself rather than using `assert`, so the checks also hold in builds that define
// NDEBUG. The message on stderr names the promise that failed.
void Require(bool holds, const char* promise) {
  if (!holds) {
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
  }
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The characters CutUtf8 counts: every byte but a continuation byte, and the first byte always.
std::size_t CountedCharacters(std::string_view utf8) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Adds 1 or 0. The bytes 80 80 41 count as two: the first because of its position, the last
    // because it is no continuation byte.
    characters += i == 0 || !IsContinuation(utf8[i]);
  }
  return characters;
}

void CheckCut(std::string_view utf8, std::size_t max_chars) {
  const std::string cut = rt::CutUtf8(utf8, max_chars);
  Require(utf8.substr(0, cut.size()) == cut, "a cut is the start of its text");
  // The order of the tests matters: the size comparison keeps `utf8[cut.size()]` inside the text.
  // An empty cut is let through because the input itself may begin with a continuation byte.
  Require(cut.empty() || cut.size() == utf8.size() || !IsContinuation(utf8[cut.size()]),
          "a cut never ends inside a sequence");
  Require(CountedCharacters(cut) == std::min(max_chars, CountedCharacters(utf8)),
          "a cut keeps max_chars characters, or all there are");
}

void CheckFromUtf8(std::string_view utf8) {
  const std::string cp1252 = rt::Cp1252FromUtf8(utf8);
  Require(cp1252.size() <= utf8.size(), "Windows-1252 is never longer than its UTF-8");
  Require(cp1252.find_first_of(kUndefinedBytes) == std::string::npos,
          "Windows-1252 out holds only bytes the code page defines");
  // Holds only for text without undefined bytes, which the check before it has established.
  Require(rt::Cp1252FromUtf8(rt::Utf8FromCp1252(cp1252)) == cp1252,
          "converted text survives a trip through UTF-8");
}

void CheckFromCp1252(std::string_view cp1252) {
  // The expected result, built without the converter: the input with each undefined byte turned
  // into "?".
  std::string defined(cp1252);
  for (char& byte : defined) {
    if (kUndefinedBytes.find(byte) != std::string_view::npos) byte = '?';
  }
  const std::string utf8 = rt::Utf8FromCp1252(cp1252);
  Require(rt::Cp1252FromUtf8(utf8) == defined,
          "every defined byte comes back from UTF-8, every undefined one as ?");
  // The input's own first byte serves as the limit, so the fuzzer can steer it from 0 to 255.
  const std::size_t max_chars = cp1252.empty() ? 0 : static_cast<unsigned char>(cp1252[0]);
  // For the bytes 02 41 42 the limit is 2 and both sides give 02 41. `substr` stops at the end by
  // itself when the limit exceeds the length.
  Require(rt::Cp1252FromUtf8(rt::CutUtf8(utf8, max_chars)) == defined.substr(0, max_chars),
          "a cut by characters in UTF-8 is a cut by bytes in Windows-1252");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckFromUtf8(input);
  CheckFromCp1252(input);
  // Here the limit comes from the last byte, so it varies independently of the one taken from the
  // first byte in `CheckFromCp1252`.
  CheckCut(input, input.empty() ? 0 : static_cast<unsigned char>(input.back()));
  return 0;
}
