/*
 * Carries calls from the runtime's window threads to the Qt thread, and a person's input back to
 * the runtime. Callers queue tasks under mutex_; a queued Flush on the Qt thread takes the whole
 * queue and runs it on the Screen. AskMessage also blocks its thread on a future until the box is
 * answered. Tasks gather from construction on, run once AttachScreen has been called, and are
 * dropped from DetachScreen on. The runtime pointer has its own lock, so passing input on does not
 * hold up the queue.
 */
#include "platform/qt/qt_display.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>
#include <future>
#include <utility>

#include "platform/qt/screen.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/thread_context.h"

namespace qtdisplay {
namespace {

// The answer to one message box. Whoever drops the last reference to a box that was never answered
// (the box closed with the display, its task dropped) answers it with its fallback.
class PendingAnswer {
 public:
  explicit PendingAnswer(unsigned fallback) : fallback_(fallback) {}
  ~PendingAnswer() { Give(fallback_); }
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;

  // A click, a dismissal and the destructor may each try to answer; the exchange lets the first
  // one through, since a second set_value would throw.
  void Give(unsigned button) {
    if (!given_.exchange(true)) promise_.set_value(button);
  }
  std::future<unsigned> Future() { return promise_.get_future(); }

 private:
  unsigned fallback_;
  std::atomic<bool> given_{false};
  std::promise<unsigned> promise_;
};

}  // namespace

QtDisplay::QtDisplay() = default;

QtDisplay::~QtDisplay() {
  // Declared before the lock so that the tasks are destroyed after the mutex is released;
  // destroying one may answer a message box and wake its thread.
  std::deque<Task> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(tasks_);
  bridge_.reset();
}

void QtDisplay::Post(Task task) {
  std::unique_lock lock(mutex_);
  if (state_ == State::Detached) {
    lock.unlock();
    return;
  }
  tasks_.push_back(std::move(task));
  ScheduleFlushLocked();
}

// The caller holds mutex_. Three posts in a row queue one Flush, as flush_posted_ stays set until
// RunQueuedTasks clears it.
void QtDisplay::ScheduleFlushLocked() {
  if (state_ != State::Attached || flush_posted_ || tasks_.empty()) return;
  flush_posted_ = true;
  // bridge_ decides which thread Flush runs on, and destroying it cancels a Flush that has not run
  // yet.
  QMetaObject::invokeMethod(
      bridge_.get(), [this] { Flush(); }, Qt::QueuedConnection);
}

void QtDisplay::Flush() {
  Screen* screen = RunQueuedTasks();
  if (screen == nullptr) return;
  if (settle_first_frame_ && screen->Frame() != nullptr) {
    // The member is emptied before the call, so settling happens once.
    std::exchange(settle_first_frame_, nullptr)();
    screen = RunQueuedTasks();
    if (screen == nullptr) return;
  }
  screen->EndOfBatch();
}

Screen* QtDisplay::RunQueuedTasks() {
  std::deque<Task> tasks;
  Screen* screen = nullptr;
  {
    std::lock_guard lock(mutex_);
    // With the queue swapped out, tasks run without mutex_ held and may lock it themselves, as
    // Publish's task does; whatever they post goes into a later run.
    tasks.swap(tasks_);
    flush_posted_ = false;
    screen = screen_;
  }
  if (screen != nullptr) {
    for (Task& task : tasks) task(*screen);
  }
  return screen;
}

void QtDisplay::Publish(rt::SnapshotPtr snapshot) {
  const rt::WindowId id = snapshot->id;
  std::lock_guard lock(mutex_);
  if (state_ == State::Detached) return;
  // An entry in latest_ means a task is already waiting to read it, so replacing the snapshot is
  // enough: A, B and C published before a flush give one Show, of C.
  const bool queued = latest_.count(id) != 0;
  latest_[id] = std::move(snapshot);
  if (queued) return;
  tasks_.push_back([this, id](Screen& screen) {
    rt::SnapshotPtr latest;
    {
      std::lock_guard inner(mutex_);
      auto it = latest_.find(id);
      if (it == latest_.end()) return;
      latest = std::move(it->second);
      latest_.erase(it);
    }
    screen.Show(latest);
  });
  ScheduleFlushLocked();
}

void QtDisplay::Closed(rt::WindowId window) {
  {
    std::lock_guard lock(mutex_);
    latest_.erase(window);
  }
  Post([window](Screen& screen) { screen.Remove(window); });
}

unsigned QtDisplay::AskMessage(const rt::MessageRequest& request) {
  {
    std::lock_guard lock(mutex_);
    // The Qt thread must never wait for itself.
    if (bridge_ && QThread::currentThread() == bridge_->thread()) return request.default_button;
  }
  // A box that closes without an answer (the display going away) answers as a person closing it.
  auto answer = std::make_shared<PendingAnswer>(rt::EscapeButton(request));
  std::future<unsigned> future = answer->Future();
  Post([request, answer](Screen& screen) {
    screen.Ask(request, [answer](unsigned button) { answer->Give(button); });
  });
  // A close of the asking thread (its frame closing, a signal) answers the box as a person closing
  // it would, so that the thread can go on closing.
  const auto dismiss = [this, pending = std::weak_ptr<PendingAnswer>(answer),
                        escape = rt::EscapeButton(request), thread = request.thread] {
    if (const auto waiting = pending.lock()) waiting->Give(escape);
    Post([thread](Screen& screen) { screen.Dismiss(thread); });
  };
  // Leaves the posted task and its callback as the answer's only lasting owners. If they are
  // destroyed unanswered, the fallback is given; a reference kept here would leave future.get()
  // waiting for ever.
  answer.reset();
  rt::ThreadContext* context = rt::CurrentContext();
  if (context != nullptr && !context->SetCloseWaker(dismiss)) dismiss();
  const unsigned button = future.get();
  if (context != nullptr) context->ClearCloseWaker();
  return button;
}

void QtDisplay::PerformStandardAction(rt::WindowId frame, rt::StandardAction action) {
  Post([frame, action](Screen& screen) { screen.Perform(frame, action); });
}

void QtDisplay::AttachRuntime(rt::Runtime& runtime) {
  std::lock_guard lock(runtime_mutex_);
  runtime_ = &runtime;
}

void QtDisplay::DetachRuntime() {
  std::lock_guard lock(runtime_mutex_);
  runtime_ = nullptr;
}

bool QtDisplay::WithRuntime(const std::function<void(rt::Runtime&)>& use) {
  // Held while `use` runs, so DetachRuntime waits for it to finish. `use` must not call back into
  // anything that takes this mutex.
  std::lock_guard lock(runtime_mutex_);
  if (runtime_ == nullptr) return false;
  use(*runtime_);
  return true;
}

void QtDisplay::AttachScreen(Screen& screen) {
  std::lock_guard lock(mutex_);
  // The QObject belongs to the thread that creates it, which is why this must run on the Qt
  // thread.
  bridge_ = std::make_unique<QObject>();
  screen_ = &screen;
  state_ = State::Attached;
  ScheduleFlushLocked();
}

void QtDisplay::SettleFirstFrame(std::function<void()> settle) {
  settle_first_frame_ = std::move(settle);
}

void QtDisplay::DetachScreen() {
  // Both locals outlive the lock below, so dropped tasks answer their message boxes with the mutex
  // already free.
  std::deque<Task> dropped;
  std::unique_ptr<QObject> bridge;
  {
    std::lock_guard lock(mutex_);
    state_ = State::Detached;
    dropped.swap(tasks_);
    latest_.clear();
    screen_ = nullptr;
    bridge = std::move(bridge_);
    flush_posted_ = false;
  }
}

bool QtDisplay::Send(rt::WindowId window, rt::InputMessage input) {
  // The observer also sees input that is then not delivered, and must run before the message is
  // moved away.
  if (observer_) observer_(window, input);
  bool delivered = false;
  WithRuntime([&](rt::Runtime& runtime) { delivered = runtime.Input(window, std::move(input)); });
  return delivered;
}

bool QtDisplay::HasPendingWork() const {
  std::lock_guard lock(mutex_);
  return !tasks_.empty() || flush_posted_;
}

void QtDisplay::ObserveInput(InputObserver observer) { observer_ = std::move(observer); }

}  // namespace qtdisplay
