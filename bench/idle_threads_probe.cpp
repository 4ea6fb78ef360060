// Starts a number of module windows, each on its own thread with the stack asked for, and once
// every one of them waits on its queue prints how much resident and virtual memory the process
// gained. It runs as a process of its own so that nothing an earlier run left behind (glibc's cache
// of ended thread stacks, the malloc arenas of earlier threads) hides part of the cost. With "bare"
// first, the threads are plain pthreads with the same stack that wait on a condition variable: the
// floor.
//
//   idle_threads_probe [bare] <stack_bytes> <threads>
//   -> threads=<started> resident_added=<bytes> virtual_added=<bytes> accessible_added=<bytes>
//      stack_given=<bytes>
#include <pthread.h>

#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "bench/process_memory.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"

namespace bench {
namespace {

constexpr int kWaiting = 1;

void IdleModule() {
  rt::Window window(ModuleDefinition(), "Bench:Idle");
  window.Open();
  rt::Notify(kWaiting, 1, 0);
  while (!EndsTheLoop(window.NextEvent())) window.Display();
  window.Close();
}

bool ParseCount(std::string_view text, long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value > 0;
}

int Report(long threads, long started, const std::optional<ProcessMemory>& before,
           const std::optional<ProcessMemory>& after, long stack_bytes) {
  if (!before || !after) {
    std::fprintf(stderr, "idle_threads_probe: /proc/self/statm cannot be read\n");
    return 1;
  }
  if (started < threads) {
    std::fprintf(stderr, "idle_threads_probe: only %ld of %ld threads could be started\n", started,
                 threads);
    return 1;
  }
  const auto added = [](std::size_t now, std::size_t then) {
    return static_cast<long long>(now) - static_cast<long long>(then);
  };
  std::printf(
      "threads=%ld resident_added=%lld virtual_added=%lld accessible_added=%lld stack_given=%zu\n",
      started, added(after->resident_bytes, before->resident_bytes),
      added(after->virtual_bytes, before->virtual_bytes),
      added(after->accessible_bytes, before->accessible_bytes),
      rt::StackSizeFor(static_cast<std::size_t>(stack_bytes)));
  return 0;
}

// What the bare threads share: they wait until the probe has measured.
struct BareWaiters {
  std::mutex mutex;
  std::condition_variable changed;
  long waiting = 0;
  bool released = false;
};

void* WaitBare(void* shared) {
  auto& waiters = *static_cast<BareWaiters*>(shared);
  std::unique_lock lock(waiters.mutex);
  ++waiters.waiting;
  waiters.changed.notify_all();
  waiters.changed.wait(lock, [&] { return waiters.released; });
  return nullptr;
}

int ProbeBare(long stack_bytes, long threads) {
  BareWaiters waiters;
  std::vector<pthread_t> handles;
  handles.reserve(static_cast<std::size_t>(threads));
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, rt::StackSizeFor(static_cast<std::size_t>(stack_bytes)));
  const auto before = ReadProcessMemory();
  for (long i = 0; i < threads; ++i) {
    pthread_t handle;
    if (pthread_create(&handle, &attr, &WaitBare, &waiters) != 0) break;
    handles.push_back(handle);
  }
  pthread_attr_destroy(&attr);
  const auto started = static_cast<long>(handles.size());
  std::unique_lock lock(waiters.mutex);
  waiters.changed.wait(lock, [&] { return waiters.waiting == started; });
  lock.unlock();
  const auto after = ReadProcessMemory();
  lock.lock();
  waiters.released = true;
  lock.unlock();
  waiters.changed.notify_all();
  for (pthread_t handle : handles) pthread_join(handle, nullptr);
  return Report(threads, started, before, after, stack_bytes);
}

int Probe(long stack_bytes, long threads) {
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  const auto before = ReadProcessMemory();
  long started = 0;
  while (started < threads &&
         rt::Start("Bench:Idle", IdleModule, static_cast<std::size_t>(stack_bytes)) != 0) {
    ++started;
  }
  long waiting = 0;
  while (waiting < started && WaitForNotification(frame)) ++waiting;
  const auto after = ReadProcessMemory();
  frame.Close();
  return Report(threads, started, before, after, stack_bytes);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  const bool bare = argc > 1 && std::string_view(argv[1]) == "bare";
  const int counts = bare ? 2 : 1;
  long stack_bytes = 0;
  long threads = 0;
  if (argc != counts + 2 || !bench::ParseCount(argv[counts], stack_bytes) ||
      !bench::ParseCount(argv[counts + 1], threads)) {
    std::fprintf(
        stderr,
        "usage: idle_threads_probe [bare] <stack_bytes> <threads>  (both positive numbers)\n");
    return 2;
  }
  return bare ? bench::ProbeBare(stack_bytes, threads) : bench::Probe(stack_bytes, threads);
}
