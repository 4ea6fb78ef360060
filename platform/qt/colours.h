#pragma once

#include <QColor>
#include <optional>

#include "platform/runtime/window/window_definition.h"

namespace qtdisplay {

// The runtime keeps colours with blue in the high byte and red in the low one; kNoColour (and any
// other negative value) means the parent's colour shows through.
inline std::optional<QColor> ColourFrom(long value) {
  if (value < 0) return std::nullopt;
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace qtdisplay
