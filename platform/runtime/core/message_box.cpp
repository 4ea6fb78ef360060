/*
 * Hands a thread's question to the session's display and picks the answer for a box closed without
 * a choice.
 */
#include "platform/runtime/core/message_box.h"

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"

namespace rt {

unsigned Message(std::string_view text, std::string_view caption, MessageIcon icon,
                 unsigned buttons, unsigned default_button, unsigned style) {
  trace::Write("message", caption);
  Runtime* runtime = Runtime::Current();
  // Outside a session there is no display to ask, so the default is answered without blocking.
  if (runtime == nullptr) return default_button;
  MessageRequest request{
      std::string(text), std::string(caption), icon, buttons, default_button, style, ThisThread()};
  return runtime->GetDisplay().AskMessage(request);
}

unsigned EscapeButton(const MessageRequest& request) {
  for (const unsigned escape : {button::Cancel, button::No, button::Abort}) {
    if ((request.buttons & escape) != 0) return escape;
  }
  // Clearing the lowest set bit leaves zero only for a single button: 16 & 15 is 0, but 18 & 17 is
  // 16.
  const bool one_button = request.buttons != 0 && (request.buttons & (request.buttons - 1)) == 0;
  return one_button ? request.buttons : request.default_button;
}

}  // namespace rt
