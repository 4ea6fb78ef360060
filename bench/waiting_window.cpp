/*
 * Builds two fixed window definitions and runs the event loop that waits on a window for a
 * notification, testing each event for a close before anything else.
 */
#include "bench/waiting_window.h"

#include "platform/runtime/core/event.h"
#include "platform/runtime/window/window.h"

namespace bench {

rt::WindowDefinition FrameDefinition() {
  rt::WindowDefinition window;
  window.label = "BENCH$frame";
  window.kind = rt::WindowKind::ApplicationFrame;
  window.caption = "Benchmark";
  window.size = {300, 200};
  return window;
}

rt::WindowDefinition ModuleDefinition() {
  rt::WindowDefinition window;
  window.label = "BENCH$module";
  window.kind = rt::WindowKind::MdiChild;
  window.caption = "Module";
  window.size = {160, 60};
  window.controls = {
      {.field = 1,
       .name = "?Caller",
       .kind = rt::ControlKind::Prompt,
       .at = {4, 4},
       .text = "Started by"},
      {.field = 2,
       .name = "?Close",
       .kind = rt::ControlKind::Button,
       .at = {4, 40, 50, 14},
       .text = "&Close"},
  };
  return window;
}

bool EndsTheLoop(const rt::Event& event) {
  return event.code == rt::event::CloseWindow || event.code == rt::event::CloseDown;
}

std::optional<Notified> WaitForNotification(rt::Window& window, Redisplay redisplay) {
  for (;;) {
    const rt::Event& event = window.NextEvent();
    if (EndsTheLoop(event)) return std::nullopt;
    Notified notified;
    // The event code is tested first, so rt::Notification is called for notify events only; after
    // other events `taken` stays false and the wait goes on.
    const bool taken = event.code == rt::event::Notify &&
                       rt::Notification(notified.code, notified.thread, notified.parameter);
    // Comes before the return, so the event that brought the notification also gets its redisplay;
    // a closing event has already left without one.
    if (redisplay == Redisplay::Yes) window.Display();
    if (taken) return notified;
  }
}

}  // namespace bench
