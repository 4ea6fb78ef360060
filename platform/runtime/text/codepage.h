#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// Inside the program every text is Windows-1252 bytes. These convert at its edges: the command
// line and environment coming in, the display and child programs going out.
//
// Bad bytes never stop a conversion. Each is replaced by "?" and the conversion goes on:
// - UTF-8 in: a character that Windows-1252 cannot hold becomes one "?"; every byte that does not
//   begin a well-formed UTF-8 character (a stray continuation byte, the lead byte of a truncated
//   sequence, an overlong form, a surrogate, anything beyond U+10FFFF, 0xC0, 0xC1, 0xF5 to 0xFF)
//   becomes one "?" of its own, and decoding resumes at the byte after it;
// - Windows-1252 in: the five byte values the code page leaves undefined (81 8D 8F 90 9D) each
//   become "?".
// NUL bytes pass through both ways. Both are safe to call from any thread; they throw only when the
// C library has no converter for Windows-1252 installed.
std::string Cp1252FromUtf8(std::string_view utf8);
std::string Utf8FromCp1252(std::string_view cp1252);

// The first `max_chars` characters of `utf8`, never ending inside a multi-byte sequence.
std::string CutUtf8(std::string_view utf8, std::size_t max_chars);

// Upper case for Windows-1252: ASCII a-z and the accented lower-case letters (à..þ except ÷, and
// š œ ž ÿ). Every other byte is returned unchanged.
char UpperCp1252(char byte);
std::string UpperCp1252(std::string_view text);

}  // namespace rt
