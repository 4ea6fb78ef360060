#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/idle_tracker.h"
#include "platform/runtime/core/input.h"

namespace rt {

using ThreadNumber = int;

struct NotificationRecord {
  int code = 0;
  ThreadNumber thread = 0;
  long parameter = 0;
};

struct QueueItem {
  enum class Kind { Event, Input, Timer };
  Kind kind = Kind::Event;
  Event event;
  WindowId window = 0;
  InputMessage input;
};

// The state that one runtime thread shares with the others: its event queue, its pending
// notifications and its close request. Everything else of a thread belongs to that thread alone.
class ThreadContext {
 public:
  ThreadContext(ThreadNumber number, std::string procedure, IdleTracker& idle);

  ThreadNumber Number() const { return number_; }
  const std::string& Procedure() const { return procedure_; }

  // Any thread; never blocks beyond the queue's lock.
  void Push(QueueItem item);
  void PushNotification(const NotificationRecord& record);
  // A window's timer tick is queued at most once until its window takes it.
  void PushTimerTick(WindowId window);
  // Sticky: from now on every wait of this thread ends in a close-down, and its close waker, when
  // it has one, is called on the requesting thread.
  void RequestClose();

  // Own thread only.
  // Waits for the next item; false once the thread has been asked to close.
  bool Pop(QueueItem& item);
  bool TakeNotification(NotificationRecord& record);
  // Items kept back for a window that is not the thread's top window (an owner under a modal
  // window). A kept-back timer tick stays its window's pending tick.
  void Defer(QueueItem item);
  void Redeliver();
  std::deque<int>& Keyboard() { return keyboard_; }
  // For a wait of this thread that is not on its queue (a message box): a close request calls the
  // waker, so that the wait ends too. False, and no waker set, when the close was asked already.
  bool SetCloseWaker(std::function<void()> waker);
  // Removes the waker, and waits for it when a close request is calling it just then.
  void ClearCloseWaker();

 private:
  const ThreadNumber number_;
  const std::string procedure_;
  IdleTracker& idle_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<QueueItem> items_;
  std::deque<NotificationRecord> notifications_;
  bool waiting_ = false;
  std::set<WindowId> timers_pending_;
  bool closing_ = false;
  std::function<void()> close_waker_;
  bool waker_running_ = false;
  std::condition_variable waker_done_;

  std::deque<QueueItem> deferred_;
  std::deque<int> keyboard_;
};

// The runtime's record of the calling thread; nullptr on a thread the runtime did not start.
ThreadContext* CurrentContext();

}  // namespace rt
