#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/window.h"

// What the windows of the runtime's and the displays' tests share: the row of their tree lists, the
// log their threads write what they saw into, and the bare event loop that writes it.

namespace test_support {

// A row of a tree list: text, four colours, icon, level.
struct TreeRow {
  std::string text;
  long colours[4] = {rt::kNoColour, rt::kNoColour, rt::kNoColour, rt::kNoColour};
  long icon = 0;
  long level = 0;
};
rt::FieldValue GetField(const TreeRow& row, int field_index);
void SetField(TreeRow& row, int field_index, long value);

// One thing a window's thread saw, written by that thread.
struct WindowRecord {
  std::string procedure;
  rt::ThreadNumber thread = 0;
  rt::Event event;
  // What the window's handler noted beside the event.
  int selected = 0;
  // The tree level of the event's row in the bound rows, after the window applied the input.
  long level = 0;
  std::string find;
  unsigned answer = 0;
  // The window's loop has ended and the window is closed; the record carries no event.
  bool ended = false;
};

// Written by window threads, read by the test's thread.
class WindowLog {
 public:
  void Add(WindowRecord record);
  std::vector<WindowRecord> Records() const;
  // The events, in the order the windows took them.
  std::vector<rt::Event> Events() const;
  std::vector<int> Codes() const;
  // The records of one procedure that carry that event code (and field, unless -1).
  std::vector<WindowRecord> Find(std::string_view procedure, int code, int field = -1) const;

 private:
  mutable std::mutex mutex_;
  std::vector<WindowRecord> records_;
};

using EventHandler = std::function<void(const rt::Event&, WindowRecord&)>;

// A bare event loop: hands every event to `handle`, logs it with what the handler noted and
// redisplays, until the window is told to close; then closes the window and logs its end.
void RunLoop(rt::Window& window, WindowLog& log, const EventHandler& handle = {});

}  // namespace test_support
