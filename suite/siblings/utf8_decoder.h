#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace siblings {

// The code points of `utf8`, or nothing when it is not well-formed UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF). Throws
// std::runtime_error when the C library has no UTF-8 converter.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);

}  // namespace siblings
