#pragma once

#include <string_view>

namespace demo {

// Thread 1: the demo frame, which starts one demo window when it opens and another from its menu.
int Frame();
// A demo window on a thread of its own.
void Window();

inline constexpr std::string_view kFrameProcedure = "Demo:Frame";
inline constexpr std::string_view kWindowProcedure = "Demo:Window";

}  // namespace demo
