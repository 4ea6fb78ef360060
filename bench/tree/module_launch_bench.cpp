// A module procedure's launch as the tree window makes it: from rt::Start of the procedure with the
// 25000-byte stack that the launcher asks for, on a thread with a window of its own, until the
// procedure's window opens on its new thread. Against it, in the same iterations, a bare
// pthread_create with the same stack until the new thread's first instruction.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/bare_threads.h"
#include "bench/opening_clock.h"
#include "bench/paired_samples.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/event.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/windows/protocol.h"

namespace bench::tree {
namespace {

using tobri::kProcedureStack;
constexpr auto kDeadline = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

// Waits, without taking part, until the procedure's window has opened and then until every started
// thread has ended after its window was closed.
bool WaitUntil(const auto& done) {
  const auto deadline = Clock::now() + kDeadline;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

void BM_ModuleLaunchAgainstBareThread(benchmark::State& state) {
  rt::HeadlessDisplay headless;
  OpeningClock display(headless);
  rt::Session session(rt::RuntimeOptions{&display, true});
  jorva::Init(tobri::Errors(), tobri::Ini());
  rt::Window caller(FrameDefinition(), "Bench:Caller");
  caller.Open();
  const std::size_t bare_stack = rt::StackSizeFor(kProcedureStack);
  PairedSamples samples(state.max_iterations);
  for (auto _ : state) {
    display.Arm();
    const Clock::time_point begin = Clock::now();
    const rt::ThreadNumber module = rt::Start("Jorva:BrwARH", &jorva::BrwARH, kProcedureStack);
    if (module == 0 || !WaitUntil([&] { return display.Opened() != Clock::time_point{}; })) {
      state.SkipWithError("the module procedure's window did not open");
      break;
    }
    const double launch = std::chrono::duration<double>(display.Opened() - begin).count();
    state.SetIterationTime(launch);
    samples.AddSubject(launch);
    if (!rt::Post(rt::event::CloseWindow, 0, module) ||
        !WaitUntil([] { return rt::Runtime::Current()->RunningThreads() == 0; })) {
      state.SkipWithError("the module procedure's thread did not end");
      break;
    }
    const auto bare = BareThreadStartSeconds(bare_stack);
    if (!bare) {
      state.SkipWithError("no bare thread could be made");
      break;
    }
    samples.AddFloor(*bare);
  }
  samples.Report(state);
  caller.Close();
  jorva::Kill();
}

BENCHMARK(BM_ModuleLaunchAgainstBareThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
