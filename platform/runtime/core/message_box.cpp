#include "platform/runtime/core/message_box.h"

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"

namespace rt {

unsigned Message(std::string_view text, std::string_view caption, MessageIcon icon, unsigned buttons,
                 unsigned default_button, unsigned style) {
  trace::Write("message", caption);
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return default_button;
  MessageRequest request{std::string(text), std::string(caption), icon, buttons, default_button, style,
                         ThisThread()};
  return runtime->GetDisplay().AskMessage(request);
}

}  // namespace rt
