#pragma once

#include <Qt>

namespace qtdisplay {

// The runtime's code for a key a person pressed: the key's number with the modifier bits of
// platform/runtime/core/keycodes.h, or 0 for a key the runtime has no number for (a modifier alone,
// say).
int KeyCodeFor(int qt_key, Qt::KeyboardModifiers modifiers);

}  // namespace qtdisplay
