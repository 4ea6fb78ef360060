#pragma once

#include <span>
#include <string_view>

namespace rt {

// The byte rules of the two text kinds, shared by the kinds themselves and by TextRef so that a
// control bound through a reference cuts and pads exactly as the variable would.

// The text without its trailing blanks; leading blanks are part of the text.
std::string_view TrimBlanks(std::string_view text);

// Fixed text: cut to the field's size, the rest filled with blanks.
void StoreFixed(std::span<char> field, std::string_view text);

// C string: at most size - 1 bytes, the rest filled with NUL. A NUL inside `text` ends the stored
// text there, as it would for any reader of the buffer.
void StoreCString(std::span<char> buffer, std::string_view text);

// The bytes before the first NUL, or the whole buffer when it holds none.
std::string_view CStringView(std::span<const char> buffer);

}  // namespace rt
