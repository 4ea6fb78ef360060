/*
 * Keeps the threads, windows and input routing of one process. Start makes a thread with its own
 * context and records it; ThreadMain runs the body and reports through Ended, after which a later
 * JoinFinished joins it. Input finds a window's thread and pushes the message onto that thread's
 * queue. One mutex guards the thread records and another the window table. A Session publishes the
 * runtime and, on its way out, closes and awaits the other threads before taking it down.
 */
#include "platform/runtime/core/runtime.h"

#include <dlfcn.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

#include "platform/runtime/core/preparation.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/spawn/run_without_waiting.h"

#ifndef TOBRI_STACK_SCALE
// A build can define this to multiply the stack size that callers ask for.
#define TOBRI_STACK_SCALE 1
#endif

namespace rt {
namespace {

Runtime* current_runtime = nullptr;
thread_local ThreadContext* current_context = nullptr;

// What a new thread needs, passed through the one pointer pthread_create takes; the thread owns it
// once creation has succeeded.
struct Launch {
  Runtime* runtime;
  std::shared_ptr<ThreadContext> context;
  std::function<void(std::string_view)> body;
  std::string parameter;
};

using MinStackFunction = std::size_t (*)(const pthread_attr_t*);

// glibc carves static thread-local storage out of the thread's stack; its private helper tells how
// much a thread needs at the least, which is the plain minimum plus that share.
std::size_t ThreadLocalShare() {
  static const auto min_stack =
      reinterpret_cast<MinStackFunction>(dlsym(RTLD_DEFAULT, "__pthread_get_minstack"));
  // Without the helper the share counts as 0 and the stack gets only what was asked for.
  if (min_stack == nullptr) return 0;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  const std::size_t least = min_stack(&attr);
  pthread_attr_destroy(&attr);
  const auto plain_minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  return least > plain_minimum ? least - plain_minimum : 0;
}

}  // namespace

ThreadContext* CurrentContext() { return current_context; }

struct Runtime::ThreadRecord {
  pthread_t handle{};
  std::shared_ptr<ThreadContext> context;
  // Set by the ending thread under registry_mutex_; from then on the handle only waits to be
  // joined.
  bool finished = false;
};

std::size_t StackSizeFor(std::size_t stack_bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t size = stack_bytes * TOBRI_STACK_SCALE + ThreadLocalShare();
  size = std::max(size, static_cast<std::size_t>(PTHREAD_STACK_MIN));
  // Rounds up to whole pages: with 4096-byte pages, 100000 becomes 102400.
  return (size + page - 1) / page * page;
}

Runtime::Runtime(const RuntimeOptions& options)
    : display_(options.display),
      idle_(options.idle != nullptr ? options.idle : &own_idle_),
      timers_(options.manual_clock) {
  assert(display_ != nullptr);
  // Thread 1 has a context but no ThreadRecord, so it is neither joined nor counted by
  // RunningThreads.
  main_context_ = std::make_shared<ThreadContext>(1, "", *idle_);
  idle_->Busy();
  // A program started from a window holds that window's thread; what only the first start would pay
  // for is made ready now, beside the program's own start-up.
  PrepareToRunPrograms();
}

Runtime::~Runtime() { AwaitPreparation(); }

Runtime* Runtime::Current() { return current_runtime; }

ThreadNumber Runtime::Start(std::string_view procedure, std::function<void(std::string_view)> body,
                            std::size_t stack_bytes, std::string parameter) {
  // The new thread is to find the stack and the arena that the preparation leaves behind.
  AwaitPreparation();
  // Must come before the lock below, because JoinFinished takes the same mutex.
  JoinFinished();
  std::lock_guard lock(registry_mutex_);
  // 0 can mean "not started" because started threads are numbered from 2.
  if (refusing_starts_) return 0;
  const ThreadNumber number = next_thread_++;
  auto context = std::make_shared<ThreadContext>(number, std::string(procedure), *idle_);
  auto launch =
      std::make_unique<Launch>(Launch{this, context, std::move(body), std::move(parameter)});

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, StackSizeFor(stack_bytes));
  trace::Write("thread start", number, procedure, stack_bytes);
  // Counted before the thread exists, so that WaitIdle cannot report idle while it is starting; a
  // failed creation takes the count back.
  idle_->Busy();
  pthread_t handle;
  const int failed = pthread_create(&handle, &attr, &Runtime::ThreadMain, launch.get());
  pthread_attr_destroy(&attr);
  if (failed != 0) {
    idle_->Idle();
    trace::Write("thread failed", number, procedure);
    return 0;
  }
  // The thread deletes the launch data itself and may already have done so; this only gives up the
  // pointer.
  launch.release();
  auto record = std::make_unique<ThreadRecord>();
  record->handle = handle;
  record->context = std::move(context);
  threads_.emplace(number, std::move(record));
  return number;
}

void* Runtime::ThreadMain(void* argument) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(argument));
  current_context = launch->context.get();
  const ThreadNumber number = current_context->Number();
  // An exception leaving a thread's start function would end the whole process, so it is traced
  // and the thread ends normally.
  try {
    launch->body(launch->parameter);
  } catch (const std::exception& error) {
    trace::Write("thread error", number, error.what());
  } catch (...) {
    trace::Write("thread error", number);
  }
  Runtime* runtime = launch->runtime;
  // Destroys the body and what it captured before the thread is reported as ended, so that
  // CloseOthersAndWait also waits for those destructors.
  launch.reset();
  trace::Write("thread end", number);
  runtime->Ended(number);
  current_context = nullptr;
  return nullptr;
}

void Runtime::Ended(ThreadNumber thread) {
  // Start holds this lock until the record is in the map, so even a thread that ends at once finds
  // its record.
  std::lock_guard lock(registry_mutex_);
  if (auto it = threads_.find(thread); it != threads_.end()) it->second->finished = true;
  idle_->Idle();
  thread_ended_.notify_all();
}

void Runtime::JoinFinished() {
  std::vector<pthread_t> finished;
  {
    std::lock_guard lock(registry_mutex_);
    for (auto it = threads_.begin(); it != threads_.end();) {
      if (it->second->finished) {
        finished.push_back(it->second->handle);
        it = threads_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Joined without the lock, so that a join that blocks does not hold up others who need the
  // registry.
  for (pthread_t handle : finished) pthread_join(handle, nullptr);
}

std::shared_ptr<ThreadContext> Runtime::Context(ThreadNumber thread) {
  if (thread == 1) return main_context_;
  std::lock_guard lock(registry_mutex_);
  auto it = threads_.find(thread);
  // A thread that has ended but is not yet joined counts as gone.
  if (it == threads_.end() || it->second->finished) return nullptr;
  return it->second->context;
}

WindowId Runtime::RegisterWindow(ThreadNumber thread) {
  std::lock_guard lock(windows_mutex_);
  const WindowId id = next_window_++;
  windows_.emplace(id, thread);
  return id;
}

void Runtime::UnregisterWindow(WindowId window) {
  std::lock_guard lock(windows_mutex_);
  windows_.erase(window);
}

bool Runtime::Input(WindowId window, InputMessage message) {
  ThreadNumber thread = 0;
  {
    std::lock_guard lock(windows_mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end()) return false;
    thread = it->second;
  }
  // The window lock is already released here, so it is never held together with the registry lock.
  auto context = Context(thread);
  if (!context) return false;
  // Set before the push, so that the thread is already the active one when it takes the message.
  if (message.kind == InputKind::Activated) SetActiveThread(thread);
  QueueItem item;
  item.kind = QueueItem::Kind::Input;
  item.window = window;
  item.input = std::move(message);
  context->Push(std::move(item));
  return true;
}

void Runtime::CloseOthersAndWait() {
  const ThreadNumber self = ThisThread();
  std::unique_lock lock(registry_mutex_);
  // Start reads this under the same lock, so no thread can slip in after the close requests and be
  // missed.
  refusing_starts_ = true;
  for (auto& [number, record] : threads_) {
    if (number != self && !record->finished) record->context->RequestClose();
  }
  // Thread 1 is asked to close but not waited for, as the wait covers only threads_.
  if (self != 1) main_context_->RequestClose();
  thread_ended_.wait(lock, [&] {
    return std::all_of(threads_.begin(), threads_.end(), [&](const auto& entry) {
      return entry.first == self || entry.second->finished;
    });
  });
  // JoinFinished locks the same mutex; a caller that is itself a started thread is not finished
  // and so is not joined.
  lock.unlock();
  JoinFinished();
}

int Runtime::RunningThreads() const {
  std::lock_guard lock(registry_mutex_);
  return static_cast<int>(std::count_if(threads_.begin(), threads_.end(),
                                        [](const auto& entry) { return !entry.second->finished; }));
}

Session::Session(const RuntimeOptions& options) {
  assert(current_runtime == nullptr);
  trace::Open();
  runtime_ = std::make_unique<Runtime>(options);
  current_runtime = runtime_.get();
  current_context = &runtime_->MainContext();
}

Session::~Session() {
  // Comes first because threads that are closing may still call Runtime::Current().
  runtime_->CloseOthersAndWait();
  current_context = nullptr;
  current_runtime = nullptr;
  runtime_.reset();
  // Closed last, since threads write to the trace until they end.
  trace::Close();
}

}  // namespace rt
