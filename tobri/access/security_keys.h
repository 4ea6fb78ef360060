#pragma once

#include <string_view>

#include "platform/classlib/levels.h"
#include "tobri/access/access_data.h"

namespace rt {
class Window;
}

namespace tobri {

// Alerts the key that offers to define the window's security and shows the program's version.
void AlertDefinitionKey(rt::Window& window);
// Alerts the key that hands the window's procedure to the security library's procedure record.
void AlertRecordKey(rt::Window& window);

// Handles an alerted security key of the window that runs `procedure`, after the class library's
// TakeWindowEvent answered `level`. Answers the level to end the event with: `level`, or
// Level::Notify where the key's handling ends the event early.
classlib::Level TakeSecurityKey(int key, std::string_view procedure, AccessData& data,
                                classlib::Level level);

}  // namespace tobri
