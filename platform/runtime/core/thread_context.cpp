/*
 * Holds what other threads may hand to one runtime thread: items, notifications, timer ticks and a
 * close request, all under mutex_, until the thread takes them with Pop and TakeNotification.
 * waiting_ ties the queue to the idle tracker: Pop reports idle once before it sleeps, and whoever
 * wakes the thread clears the flag and reports busy for it. A close request outranks items still
 * queued. deferred_ is used without the lock, by the owning thread alone.
 */
#include "platform/runtime/core/thread_context.h"

#include <algorithm>
#include <utility>

namespace rt {

ThreadContext::ThreadContext(ThreadNumber number, std::string procedure, IdleTracker& idle)
    : number_(number), procedure_(std::move(procedure)), idle_(idle) {}

void ThreadContext::Push(QueueItem item) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
    // Busy is reported here and not by the woken thread, so the tracker cannot count it as idle
    // while an item already waits for it.
    if (waiting_) {
      waiting_ = false;
      idle_.Busy();
      wake = true;
    }
  }
  // Woken after the lock is released, the thread does not block on it at once.
  if (wake) wake_.notify_one();
}

void ThreadContext::PushNotification(const NotificationRecord& record) {
  std::lock_guard lock(mutex_);
  notifications_.push_back(record);
}

void ThreadContext::PushTimerTick(WindowId window) {
  {
    std::lock_guard lock(mutex_);
    if (!timers_pending_.insert(window).second) return;
  }
  QueueItem item;
  item.kind = QueueItem::Kind::Timer;
  item.window = window;
  item.event.code = event::Timer;
  Push(std::move(item));
}

void ThreadContext::RequestClose() {
  std::function<void()> waker;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    if (waiting_) {
      waiting_ = false;
      idle_.Busy();
    }
    waker = std::exchange(close_waker_, nullptr);
    // Set in the same locked step that takes the waker, so ClearCloseWaker cannot miss one that is
    // about to run.
    waker_running_ = static_cast<bool>(waker);
    wake_.notify_one();
  }
  if (!waker) return;
  waker();
  std::lock_guard lock(mutex_);
  waker_running_ = false;
  waker_done_.notify_all();
}

bool ThreadContext::SetCloseWaker(std::function<void()> waker) {
  std::lock_guard lock(mutex_);
  if (closing_) return false;
  close_waker_ = std::move(waker);
  return true;
}

void ThreadContext::ClearCloseWaker() {
  std::unique_lock lock(mutex_);
  close_waker_ = nullptr;
  // A waker already taken by a close request may still be running: what it uses must outlive it.
  waker_done_.wait(lock, [this] { return !waker_running_; });
}

bool ThreadContext::Pop(QueueItem& item) {
  std::unique_lock lock(mutex_);
  while (items_.empty() && !closing_) {
    if (!waiting_) {
      waiting_ = true;
      idle_.Idle();
    }
    wake_.wait(lock);
  }
  if (closing_) return false;
  item = std::move(items_.front());
  items_.pop_front();
  if (item.kind == QueueItem::Kind::Timer) timers_pending_.erase(item.window);
  return true;
}

bool ThreadContext::TakeNotification(NotificationRecord& record) {
  std::lock_guard lock(mutex_);
  if (notifications_.empty()) return false;
  record = notifications_.front();
  notifications_.pop_front();
  return true;
}

void ThreadContext::Defer(QueueItem item) {
  if (item.kind == QueueItem::Kind::Timer) {
    {
      std::lock_guard lock(mutex_);
      // Pop cleared the mark when it handed the tick out; setting it again keeps PushTimerTick
      // from queueing another while this one is kept back.
      timers_pending_.insert(item.window);
    }
    const auto same_window = [&](const QueueItem& kept) {
      return kept.kind == QueueItem::Kind::Timer && kept.window == item.window;
    };
    if (std::any_of(deferred_.begin(), deferred_.end(), same_window)) return;
  }
  deferred_.push_back(std::move(item));
}

void ThreadContext::Redeliver() {
  if (deferred_.empty()) return;
  std::lock_guard lock(mutex_);
  // Moving from back to front keeps the order: kept A, B with C queued gives B, C and then A, B,
  // C.
  while (!deferred_.empty()) {
    items_.push_front(std::move(deferred_.back()));
    deferred_.pop_back();
  }
}

}  // namespace rt
