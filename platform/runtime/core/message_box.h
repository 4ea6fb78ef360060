#pragma once

#include <string_view>

#include "platform/runtime/core/message.h"

namespace rt {

// Shows a message box and blocks the calling thread until it is answered; returns the button
// chosen.
unsigned Message(std::string_view text, std::string_view caption, MessageIcon icon,
                 unsigned buttons, unsigned default_button, unsigned style = 0);

// The answer of a box that a person closes without choosing: its Cancel, No or Abort button, the
// only button it has, or else its default button.
unsigned EscapeButton(const MessageRequest& request);

}  // namespace rt
