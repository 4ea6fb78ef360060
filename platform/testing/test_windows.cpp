/*
 * Gives window tests a row whose fields are reached by number, and a log that window threads fill
 * while the test's thread reads it. RunLoop makes one record for each event and adds it, and the
 * filtering methods work on the copy that Records takes under the lock, so they hold no mutex
 * while they search.
 */
#include "platform/testing/test_windows.h"

#include <utility>

namespace test_support {

// Numbers 1 to 4 map to colours[0] to colours[3]; every number outside 0 to 5 answers the level.
rt::FieldValue GetField(const TreeRow& row, int field_index) {
  if (field_index == 0) return row.text;
  if (field_index >= 1 && field_index <= 4) return row.colours[field_index - 1];
  if (field_index == 5) return row.icon;
  return row.level;
}

// The text, field 0, is not settable here, and unknown numbers change nothing.
void SetField(TreeRow& row, int field_index, long value) {
  if (field_index >= 1 && field_index <= 4) row.colours[field_index - 1] = value;
  if (field_index == 5) row.icon = value;
  if (field_index == 6) row.level = value;
}

void WindowLog::Add(WindowRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<WindowRecord> WindowLog::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<rt::Event> WindowLog::Events() const {
  std::vector<rt::Event> events;
  for (const WindowRecord& record : Records()) {
    if (!record.ended) events.push_back(record.event);
  }
  return events;
}

std::vector<int> WindowLog::Codes() const {
  std::vector<int> codes;
  for (const rt::Event& event : Events()) codes.push_back(event.code);
  return codes;
}

std::vector<WindowRecord> WindowLog::Find(std::string_view procedure, int code, int field) const {
  std::vector<WindowRecord> found;
  for (const WindowRecord& record : Records()) {
    if (record.procedure == procedure && !record.ended && record.event.code == code &&
        (field == -1 || record.event.field == field)) {
      found.push_back(record);
    }
  }
  return found;
}

void RunLoop(rt::Window& window, WindowLog& log, const EventHandler& handle) {
  for (;;) {
    const rt::Event& event = window.NextEvent();
    WindowRecord record;
    record.procedure = window.Procedure();
    record.thread = rt::ThisThread();
    record.event = event;
    // Calling an empty std::function would throw, and the default argument is an empty one.
    if (handle) handle(event, record);
    // Logged before the close check, so the closing event is in the log too.
    log.Add(record);
    if (event.code == rt::event::CloseWindow || event.code == rt::event::CloseDown) break;
    window.Display();
  }
  window.Close();
  WindowRecord ended;
  ended.procedure = window.Procedure();
  ended.thread = rt::ThisThread();
  ended.ended = true;
  log.Add(std::move(ended));
}

}  // namespace test_support
