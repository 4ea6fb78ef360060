// Starts a number of module windows, each on its own thread with the stack asked for, and once every
// one of them waits on its queue prints how much resident and virtual memory the process gained.
// It runs as a process of its own so that nothing an earlier run left behind (glibc's cache of ended
// thread stacks, the malloc arenas of earlier threads) hides part of the cost.
//
//   idle_threads_probe <stack_bytes> <threads>
//   -> threads=<started> resident_added=<bytes> virtual_added=<bytes> accessible_added=<bytes>
//      stack_given=<bytes>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "bench/process_memory.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"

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

int Probe(long stack_bytes, long threads) {
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  const auto before = ReadProcessMemory();
  long started = 0;
  while (started < threads && rt::Start("Bench:Idle", IdleModule, static_cast<std::size_t>(stack_bytes)) != 0) {
    ++started;
  }
  long waiting = 0;
  while (waiting < started && WaitForNotification(frame)) ++waiting;
  const auto after = ReadProcessMemory();
  frame.Close();
  if (!before || !after) {
    std::fprintf(stderr, "idle_threads_probe: /proc/self/statm cannot be read\n");
    return 1;
  }
  if (started < threads) {
    std::fprintf(stderr, "idle_threads_probe: only %ld of %ld threads could be started\n", started, threads);
    return 1;
  }
  const auto added = [](std::size_t now, std::size_t then) {
    return static_cast<long long>(now) - static_cast<long long>(then);
  };
  std::printf("threads=%ld resident_added=%lld virtual_added=%lld accessible_added=%lld stack_given=%zu\n",
              started, added(after->resident_bytes, before->resident_bytes),
              added(after->virtual_bytes, before->virtual_bytes),
              added(after->accessible_bytes, before->accessible_bytes),
              rt::StackSizeFor(static_cast<std::size_t>(stack_bytes)));
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  long stack_bytes = 0;
  long threads = 0;
  if (argc != 3 || !bench::ParseCount(argv[1], stack_bytes) || !bench::ParseCount(argv[2], threads)) {
    std::fprintf(stderr, "usage: idle_threads_probe <stack_bytes> <threads>  (both positive numbers)\n");
    return 2;
  }
  return bench::Probe(stack_bytes, threads);
}
