#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/runtime/core/idle_tracker.h"
#include "platform/runtime/headless/headless_display.h"

namespace rt {

class Runtime;

// Runs a program entry as thread 1 of a runtime on the headless display, on a thread of its own,
// and drives it the way a person would: every action sends the display's input to the window's
// thread and returns once every runtime thread is idle again. Time moves only when the test
// advances it.
class HeadlessProgram {
 public:
  static constexpr std::chrono::seconds kDeadline{20};

  // `prepare` sets the display up (scripted answers, a handler for unexpected boxes) before the
  // entry starts.
  explicit HeadlessProgram(std::function<int()> entry,
                           const std::function<void(HeadlessDisplay&)>& prepare = {});
  ~HeadlessProgram();
  HeadlessProgram(const HeadlessProgram&) = delete;
  HeadlessProgram& operator=(const HeadlessProgram&) = delete;

  HeadlessDisplay& Display() { return display_; }

  // True once every window thread waits on an empty queue and no start is under way, or the program
  // has ended; false when the deadline passed first.
  bool WaitIdle(std::chrono::steady_clock::duration deadline = kDeadline);
  // Waits for the program entry to return and gives its result.
  int Join();
  bool Finished() const;

  std::optional<WindowId> FindWindow(std::string_view procedure) const;
  SnapshotPtr Snapshot(WindowId window) const { return display_.Snapshot(window); }

  // Each action is refused (false) where a person could not do it: the window is gone, or the
  // control or menu entry is hidden or disabled in the latest snapshot.
  bool Press(WindowId window, int field);
  bool Choose(WindowId window, int field);
  bool Type(WindowId window, int field, std::string_view text);
  bool Check(WindowId window, int field, bool checked);
  bool Select(WindowId window, int field, int row);
  bool Activate(WindowId window, int field, int row, int key = 0);
  bool Expand(WindowId window, int field, int row);
  bool Contract(WindowId window, int field, int row);
  bool Pick(WindowId window, int field, int row);
  bool PressKey(WindowId window, int key);
  bool Resize(WindowId window, int width, int height);
  bool ActivateWindow(WindowId window);
  bool Close(WindowId window);
  void AdvanceClock(int hundredths);

  // Sends input as it is, without the checks a person's display makes, and waits for idle.
  bool Send(WindowId window, InputMessage input);

 private:
  bool ControlUsable(WindowId window, int field) const;
  bool MenuUsable(WindowId window, int field) const;

  HeadlessDisplay display_;
  IdleTracker idle_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Runtime* runtime_ = nullptr;
  bool started_ = false;
  bool finished_ = false;
  int exit_code_ = 0;
  std::thread thread_;
};

}  // namespace rt
