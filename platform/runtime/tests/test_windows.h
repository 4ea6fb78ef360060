#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/runtime/core/event.h"
#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/window.h"

namespace rt::testing {

// A row of a tree list: text, four colours, icon, level.
struct TreeRow {
  FixedText<20> text;
  long colours[4] = {kNoColour, kNoColour, kNoColour, kNoColour};
  long icon = 0;
  long level = 0;
};
FieldValue GetField(const TreeRow& row, int field_index);
void SetField(TreeRow& row, int field_index, long value);

// A window with one control of each kind.
WindowDefinition EveryControlWindow();
WindowDefinition FrameWindow();

enum Field { kButton = 1, kCheck = 2, kEntry = 3, kTree = 4, kDrop = 5, kSheet = 6, kTab = 7, kTabButton = 8 };
enum MenuField { kFileMenu = -1, kCommand = -2, kPrint = -3, kExit = -4 };

// Events seen by a window thread, read by the test thread.
class EventLog {
 public:
  void Add(const Event& event);
  std::vector<Event> Events() const;
  std::vector<int> Codes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// A bare event loop: hands every event to `handle` and redisplays, until the window is told to close.
void RunLoop(Window& window, EventLog& log, const std::function<void(const Event&)>& handle = {});

}  // namespace rt::testing
