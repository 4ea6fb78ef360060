#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/window/window_definition.h"

namespace kev55 {

// A list of one column of text as wide as the library's windows.
inline constexpr std::string_view kTextColumn = "244L(2)@s80@";

// What every window of the security library is before its controls: modal on the caller's
// thread, in the suite's dialog font, with its label and caption, `size` in dialog units.
rt::WindowDefinition LibraryWindow(std::string_view label, std::string caption, rt::Size size);

}  // namespace kev55
