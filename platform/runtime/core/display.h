#pragma once

#include "platform/runtime/core/input.h"
#include "platform/runtime/core/message.h"
#include "platform/runtime/window/snapshot.h"

namespace rt {

// A display draws what the windows publish and sends back what a person does (Runtime::Input). It
// never touches a window's variables or queues: all it knows of a window is its snapshots.
class Display {
 public:
  virtual ~Display() = default;

  // Called on the window's thread after every event and redisplay; must not block for long.
  virtual void Publish(SnapshotPtr snapshot) = 0;
  virtual void Closed(WindowId window) = 0;
  // Blocks the calling window thread until a person (or a script) answers; returns one button bit.
  virtual unsigned AskMessage(const MessageRequest& request) = 0;
  // The runtime's own menu actions that only a display can carry out.
  virtual void PerformStandardAction(WindowId frame, StandardAction action) = 0;
};

}  // namespace rt
