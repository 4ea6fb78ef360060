#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/program_thread.h"
#include "platform/qt/qt_display.h"
#include "platform/qt/screen.h"
#include "platform/runtime/core/idle_tracker.h"

namespace qtdisplay::testing {

// A program on the Qt display inside a test: thread 1 on a thread of its own, the screen on the
// test's thread, which is Qt's. Every wait has a deadline and keeps Qt's events flowing meanwhile.
class QtProgram {
 public:
  static constexpr std::chrono::seconds kDeadline{20};
  using SentInput = std::pair<rt::WindowId, rt::InputMessage>;

  // Offscreen there is no window manager; a test of what a person does with one says it has one.
  explicit QtProgram(std::function<int()> entry, bool window_manager = false);
  // Closes the frame if the program still runs, waits for it and takes its windows off the screen.
  ~QtProgram();
  QtProgram(const QtProgram&) = delete;
  QtProgram& operator=(const QtProgram&) = delete;

  Screen& GetScreen() { return screen_; }
  QtDisplay& Display() { return display_; }

  // Processes Qt's events until `done` holds; false when the deadline came first.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline);
  // Until every runtime thread waits for input and the screen shows all they published.
  bool Settle();
  bool Finished() const { return program_->Finished(); }
  int Join() { return program_->Join(); }

  // The window of a procedure on screen, opened last; 0 when there is none.
  rt::WindowId Window(std::string_view procedure) const;
  // Every input the display sent, in order.
  std::vector<SentInput> Sent() const;
  // Queues an event for a runtime thread, as another window would.
  bool Post(int event, rt::ThreadNumber thread);
  rt::ThreadNumber ActiveThread();

 private:
  QtDisplay display_;
  rt::IdleTracker idle_;
  Screen screen_;
  mutable std::mutex sent_mutex_;
  std::vector<SentInput> sent_;
  std::unique_ptr<ProgramThread> program_;
};

}  // namespace qtdisplay::testing
