#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/runtime/core/display.h"
#include "platform/runtime/core/idle_tracker.h"
#include "platform/runtime/core/timers.h"

namespace rt {

class ThreadContext;

struct RuntimeOptions {
  Display* display = nullptr;
  // Timers advance only when the display says so (Runtime::AdvanceClock); the headless test driver
  // owns time that way.
  bool manual_clock = false;
  // Who counts the busy threads; a driver that must outlive the runtime brings its own.
  IdleTracker* idle = nullptr;
};

// The runtime of one process: its threads, their queues, its windows and its display. One exists at
// a time, made by a Session on the thread that becomes thread 1.
class Runtime {
 public:
  explicit Runtime(const RuntimeOptions& options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The running runtime, or nullptr outside a session.
  static Runtime* Current();

  Display& GetDisplay() { return *display_; }
  IdleTracker& Idle() { return *idle_; }
  Timers& GetTimers() { return timers_; }

  ThreadNumber Start(std::string_view procedure, std::function<void(std::string_view)> body,
                     std::size_t stack_bytes, std::string parameter);
  std::shared_ptr<ThreadContext> Context(ThreadNumber thread);

  // Windows.
  WindowId RegisterWindow(ThreadNumber thread);
  void UnregisterWindow(WindowId window);
  // Input from the display for a window; false when the window is gone.
  bool Input(WindowId window, InputMessage message);

  ThreadNumber ActiveThread() const { return active_thread_.load(std::memory_order_acquire); }
  void SetActiveThread(ThreadNumber thread) {
    active_thread_.store(thread, std::memory_order_release);
  }

  // Asks every thread but the caller's to close its windows, refuses new starts, and waits until
  // those threads have ended.
  void CloseOthersAndWait();
  int RunningThreads() const;

  // Runs fn on the runtime's thread 1 record; used by the session that owns the first thread.
  ThreadContext& MainContext() { return *main_context_; }

 private:
  struct ThreadRecord;
  static void* ThreadMain(void* launch);
  void Ended(ThreadNumber thread);
  void JoinFinished();

  Display* display_;
  IdleTracker own_idle_;
  IdleTracker* idle_;
  Timers timers_;
  std::atomic<ThreadNumber> active_thread_{1};
  std::shared_ptr<ThreadContext> main_context_;

  mutable std::mutex registry_mutex_;
  std::condition_variable thread_ended_;
  std::map<ThreadNumber, std::unique_ptr<ThreadRecord>> threads_;
  ThreadNumber next_thread_ = 2;
  bool refusing_starts_ = false;

  std::mutex windows_mutex_;
  std::map<WindowId, ThreadNumber> windows_;
  WindowId next_window_ = 1;
};

// Makes the runtime for the calling thread, which becomes thread 1, and tears it down at scope end:
// every other thread is asked to close and is waited for.
class Session {
 public:
  explicit Session(const RuntimeOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Runtime& Get() { return *runtime_; }

 private:
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace rt
