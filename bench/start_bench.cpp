// Starting a procedure that returns at once. The runtime joins ended threads at the next Start, so
// in a steady run every iteration pays for one thread's creation, run, end and join.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"

namespace bench {
namespace {

constexpr int kReturning = 1;

void NotifyAndReturn() { rt::Notify(kReturning, 1, rt::ThisThread()); }

bool NotifiedBy(rt::Window& frame, rt::ThreadNumber thread) {
  const auto notified = WaitForNotification(frame);
  return notified && notified->code == kReturning && notified->thread == thread &&
         notified->parameter == thread;
}

// Start, the procedure's run up to its notification, and thread 1 waking on that notification.
void BM_StartUntilProcedureNotifies(benchmark::State& state) {
  const auto stack_bytes = static_cast<std::size_t>(state.range(0));
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  for (auto _ : state) {
    const rt::ThreadNumber thread = rt::Start("Bench:Returning", NotifyAndReturn, stack_bytes);
    if (thread == 0 || !NotifiedBy(frame, thread)) {
      state.SkipWithError("the started procedure did not run");
      break;
    }
  }
  state.counters["stack_given"] = static_cast<double>(rt::StackSizeFor(stack_bytes));
  frame.Close();
}

// The Start call alone: the time until Start returns the thread's number, which includes joining
// the threads that have ended since the previous call. The wait for the procedure is not timed.
void BM_StartCallOnly(benchmark::State& state) {
  const auto stack_bytes = static_cast<std::size_t>(state.range(0));
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const rt::ThreadNumber thread = rt::Start("Bench:Returning", NotifyAndReturn, stack_bytes);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    if (thread == 0 || !NotifiedBy(frame, thread)) {
      state.SkipWithError("the started procedure did not run");
      break;
    }
  }
  state.counters["stack_given"] = static_cast<double>(rt::StackSizeFor(stack_bytes));
  frame.Close();
}

constexpr long kModuleStack = 25000;
constexpr long kDefaultStack = 8 * 1024 * 1024;

BENCHMARK(BM_StartUntilProcedureNotifies)
    ->ArgName("stack_bytes")
    ->Arg(kModuleStack)
    ->Arg(kDefaultStack)
    ->UseRealTime();
BENCHMARK(BM_StartCallOnly)
    ->ArgName("stack_bytes")
    ->Arg(kModuleStack)
    ->Arg(kDefaultStack)
    ->UseManualTime();

}  // namespace
}  // namespace bench
