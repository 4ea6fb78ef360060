#pragma once

#include <string_view>

#include "platform/runtime/core/message.h"

namespace rt {

// Shows a message box and blocks the calling thread until it is answered; returns the button chosen.
unsigned Message(std::string_view text, std::string_view caption, MessageIcon icon, unsigned buttons,
                 unsigned default_button, unsigned style = 0);

}  // namespace rt
