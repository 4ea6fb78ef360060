#pragma once

#include <optional>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/window/window_definition.h"

namespace rt {
class Window;
}

// The windows that the benchmarks open, and the wait that thread 1 does on its queue.

namespace bench {

// The frame that thread 1 opens: closing it closes every other window and waits for their threads.
rt::WindowDefinition FrameDefinition();
// A small module window, as a started procedure opens it: a caption, one prompt and a Close button.
rt::WindowDefinition ModuleDefinition();

// Whether a loop publishes a snapshot after every event, as a window's event loop does.
enum class Redisplay { No, Yes };

struct Notified {
  int code = 0;
  rt::ThreadNumber thread = 0;
  long parameter = 0;
};

// Takes events from the window's queue until a notify event brings a notification; nullopt once the
// window's thread is told to close first.
std::optional<Notified> WaitForNotification(rt::Window& window,
                                            Redisplay redisplay = Redisplay::No);

// True for the events that end a window's loop.
bool EndsTheLoop(const rt::Event& event);

}  // namespace bench
