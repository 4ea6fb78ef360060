#include "platform/runtime/core/preparation.h"

#include <alloca.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/runtime/core/threads.h"
#include "platform/runtime/text/codepage.h"

namespace rt {
namespace {

// A window thread's opening allocates some 40 to 70 KiB before it first waits. Freed again, a block
// this size stays in the arena's pages: it is below the size glibc gives back to the system.
constexpr std::size_t kArenaBytes = 96 * 1024;

struct Preparation {
  std::mutex mutex;
  bool started = false;
  std::optional<pthread_t> thread;
  // Whether a thread is there to be joined; every Start reads it, so it answers without the lock.
  std::atomic<bool> running{false};
};

constinit Preparation preparation;

// Writes `bytes` below this frame, so that those stack pages are in place for the thread that gets
// this stack next. The stores must happen, though nothing reads them.
[[gnu::noinline]] void TouchStack(std::size_t bytes) {
  void* below = alloca(bytes);
  std::memset(below, 0, bytes);
  asm volatile("" : : "r"(below) : "memory");
}

void TouchArena() {
  void* block = std::malloc(kArenaBytes);
  if (block == nullptr) return;
  std::memset(block, 0, kArenaBytes);
  asm volatile("" : : "r"(block) : "memory");
  std::free(block);
}

struct Work {
  std::size_t stack_bytes;
  std::function<void()> program_work;
};

void* Prepare(void* argument) {
  const std::unique_ptr<Work> work(static_cast<Work*>(argument));
  TouchStack(work->stack_bytes / 2);
  TouchArena();
  try {
    Cp1252FromUtf8("");
    Utf8FromCp1252("");
    if (work->program_work) work->program_work();
  } catch (...) {
    // What could not be prepared is done again by its first use, which reports the error.
  }
  return nullptr;
}

}  // namespace

void StartPreparation(std::size_t stack_bytes, std::function<void()> program_work) {
  const std::lock_guard lock(preparation.mutex);
  if (preparation.started) return;
  preparation.started = true;
  auto work = std::make_unique<Work>(Work{stack_bytes, std::move(program_work)});
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, StackSizeFor(stack_bytes));
  pthread_t thread;
  const int failed = pthread_create(&thread, &attr, &Prepare, work.get());
  pthread_attr_destroy(&attr);
  if (failed != 0) return;
  work.release();
  preparation.thread = thread;
  preparation.running.store(true, std::memory_order_release);
}

void AwaitPreparation() {
  if (!preparation.running.load(std::memory_order_acquire)) return;
  const std::lock_guard lock(preparation.mutex);
  if (!preparation.thread) return;
  pthread_join(*preparation.thread, nullptr);
  preparation.thread.reset();
  preparation.running.store(false, std::memory_order_release);
}

}  // namespace rt
