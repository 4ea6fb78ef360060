// One cross-thread round trip: thread 1 posts a user event to a module window on a thread of its
// own, that window's loop answers with a notification, and thread 1 takes it from its frame's
// queue.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bare_threads.h"
#include "bench/one_cpu.h"
#include "bench/paired_samples.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"

namespace bench {
namespace {

constexpr int kAsk = 99999;
constexpr int kAnswer = 1;

// Answers every kAsk with a notification whose parameter counts the answers, so that thread 1 can
// tell a missed or doubled answer.
void Answerer(Redisplay redisplay) {
  rt::Window window(ModuleDefinition(), "Bench:Answerer");
  window.Open();
  long answered = 0;
  for (;;) {
    const rt::Event& event = window.NextEvent();
    if (EndsTheLoop(event)) break;
    if (event.code == kAsk) rt::Notify(kAnswer, 1, ++answered);
    if (redisplay == Redisplay::Yes) window.Display();
  }
  window.Close();
}

void BM_PostThenNotifyRoundTrip(benchmark::State& state, Redisplay redisplay) {
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  const rt::ThreadNumber answerer = rt::Start(
      "Bench:Answerer", [redisplay] { Answerer(redisplay); }, 25000);
  if (answerer == 0) {
    state.SkipWithError("no thread could be started for the answering window");
    return;
  }
  long asked = 0;
  for (auto _ : state) {
    if (!rt::Post(kAsk, 0, answerer)) {
      state.SkipWithError("the answering window's thread is gone");
      break;
    }
    ++asked;
    const auto answer = WaitForNotification(frame, redisplay);
    if (!answer || answer->code != kAnswer || answer->thread != answerer ||
        answer->parameter != asked) {
      state.SkipWithError("the answer is not the one asked for");
      break;
    }
  }
  frame.Close();
}

double SecondsSince(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The bare round trip with both threads on one CPU, against a mutex-and-condition-variable round
// trip between two threads on that same CPU, one of each in every iteration.
void BM_RoundTripOnOneCpuAgainstBare(benchmark::State& state) {
  const OneCpu pinned;
  if (!pinned.Pinned()) {
    state.SkipWithError("the benchmark's thread cannot be kept on one CPU");
    return;
  }
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window frame(FrameDefinition(), "Bench:Frame");
  frame.Open();
  const rt::ThreadNumber answerer = rt::Start(
      "Bench:Answerer", [] { Answerer(Redisplay::No); }, 25000);
  BareAnswerer bare;
  PairedSamples samples(state.max_iterations);
  long asked = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    const bool posted = answerer != 0 && rt::Post(kAsk, 0, answerer);
    const auto answer = posted ? WaitForNotification(frame) : std::nullopt;
    const double runtime_seconds = SecondsSince(begin);
    if (!answer || answer->parameter != ++asked) {
      state.SkipWithError("the answering window did not answer");
      break;
    }
    state.SetIterationTime(runtime_seconds);
    samples.AddSubject(runtime_seconds);
    begin = std::chrono::steady_clock::now();
    bare.RoundTrip();
    samples.AddFloor(SecondsSince(begin));
  }
  samples.Report(state);
  frame.Close();
}

BENCHMARK(BM_RoundTripOnOneCpuAgainstBare)->UseManualTime();
BENCHMARK_CAPTURE(BM_PostThenNotifyRoundTrip, bare, Redisplay::No)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostThenNotifyRoundTrip, redisplay_each_event, Redisplay::Yes)->UseRealTime();

}  // namespace
}  // namespace bench
