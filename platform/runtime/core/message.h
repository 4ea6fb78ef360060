#pragma once

#include <string>

namespace rt {

enum class MessageIcon { None, Information, Question, Exclamation, Hand };

// Buttons are bits, so that a box can offer several.
namespace button {
inline constexpr unsigned Ok = 1;
inline constexpr unsigned Yes = 2;
inline constexpr unsigned No = 4;
inline constexpr unsigned Abort = 8;
inline constexpr unsigned Retry = 16;
inline constexpr unsigned Ignore = 32;
inline constexpr unsigned Cancel = 64;
}  // namespace button

struct MessageRequest {
  // Windows-1252; "|" starts a new line.
  std::string text{};
  std::string caption{};
  MessageIcon icon = MessageIcon::None;
  unsigned buttons = button::Ok;
  unsigned default_button = button::Ok;
  unsigned style = 0;
  int thread = 0;
};

}  // namespace rt
