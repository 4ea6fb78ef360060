#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "platform/runtime/core/display.h"
#include "platform/runtime/core/runtime.h"

class QObject;

namespace qtdisplay {

class Screen;

// The runtime's side of the Qt display. Window threads call it; it never touches a widget itself
// but queues each call as a task for the Qt thread, where the Screen draws. Several snapshots of
// one window queued at once are drawn once, the latest. Tasks queued before the Screen exists wait
// for it; a message box whose task never runs is answered as a person closing it would, so that no
// window thread waits for a display that has gone.
class QtDisplay final : public rt::Display {
 public:
  using Task = std::function<void(Screen&)>;
  using InputObserver = std::function<void(rt::WindowId, const rt::InputMessage&)>;

  QtDisplay();
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

  void Publish(rt::SnapshotPtr snapshot) override;
  void Closed(rt::WindowId window) override;
  unsigned AskMessage(const rt::MessageRequest& request) override;
  void PerformStandardAction(rt::WindowId frame, rt::StandardAction action) override;

  // Any thread.
  void Post(Task task);

  // The runtime that input goes to, from the thread that made it, for as long as it runs.
  void AttachRuntime(rt::Runtime& runtime);
  void DetachRuntime();
  // Runs `use` with the runtime while it is attached; false when none is.
  bool WithRuntime(const std::function<void(rt::Runtime&)>& use);

  // Qt thread only.
  void AttachScreen(Screen& screen);
  // Before the first batch that holds a frame is shown, `settle` runs (it waits, for a bounded
  // time, until the program's threads have published what they open with the frame), and what they
  // published meanwhile is drawn in that batch: a frame that comes up alone would be painted empty
  // and then again with its windows.
  void SettleFirstFrame(std::function<void()> settle);
  // Drops every task still queued; no task runs after it.
  void DetachScreen();
  // Sends a person's input to a window; false when the window or the runtime is gone.
  bool Send(rt::WindowId window, rt::InputMessage input);
  bool HasPendingWork() const;
  // Sees every input the display sends, before the runtime gets it.
  void ObserveInput(InputObserver observer);

 private:
  enum class State { WaitingForScreen, Attached, Detached };

  void Flush();
  // Runs the queued tasks on the screen; null when there is no screen any longer.
  Screen* RunQueuedTasks();
  void ScheduleFlushLocked();

  mutable std::mutex mutex_;
  State state_ = State::WaitingForScreen;
  std::deque<Task> tasks_;
  std::map<rt::WindowId, rt::SnapshotPtr> latest_;
  bool flush_posted_ = false;
  std::unique_ptr<QObject> bridge_;
  Screen* screen_ = nullptr;
  std::function<void()> settle_first_frame_;

  std::mutex runtime_mutex_;
  rt::Runtime* runtime_ = nullptr;

  InputObserver observer_;
};

}  // namespace qtdisplay
