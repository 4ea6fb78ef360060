#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Inside the program every text is Windows-1252 bytes. These convert at its edges: the command
// line and environment coming in, the display and child programs going out.
//
// Bad bytes never stop a conversion. Each is replaced by "?" and the conversion goes on:
// - UTF-8 in: every character that Windows-1252 cannot hold becomes exactly one "?", whatever kind
//   of character it is (the C1 controls U+0080..U+009F, whose byte values Windows-1252 gives to
//   other characters; the invisible ones such as tag characters, variation selectors and zero-width
//   spaces, which must not vanish and join what stands around them; noncharacters and unassigned
//   code points). Every byte that does not begin a well-formed UTF-8 character (a stray
//   continuation byte, the lead byte of a truncated sequence, an overlong form, a surrogate,
//   anything beyond U+10FFFF, 0xC0, 0xC1, 0xF5 to 0xFF) becomes one "?" of its own, and decoding
//   resumes at the byte after it. So the result is never longer than the input, and never holds
//   one of the five byte values that Windows-1252 leaves undefined;
// - Windows-1252 in: those five byte values (81 8D 8F 90 9D) each become "?", so every text
//   without them comes back unchanged from a trip through UTF-8.
// NUL bytes pass through both ways. Both are safe to call from any thread; they throw only when the
// C library has no UTF-8 or Windows-1252 converter installed.
std::string Cp1252FromUtf8(std::string_view utf8);
std::string Utf8FromCp1252(std::string_view cp1252);

// The first `max_chars` characters of `utf8`, never ending inside a multi-byte sequence: text is
// cut by characters after it is converted, so that no character is ever split.
std::string CutUtf8(std::string_view utf8, std::size_t max_chars);

// Upper case for Windows-1252: ASCII a-z and the accented lower-case letters (à..þ except ÷, and
// š œ ž ÿ). Every other byte is returned unchanged.
char UpperCp1252(char byte);
std::string UpperCp1252(std::string_view text);

}  // namespace rt
