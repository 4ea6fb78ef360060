// One cross-thread round trip: thread 1 posts a user event to a module window on a thread of its own,
// that window's loop answers with a notification, and thread 1 takes it from its frame's queue.
#include <benchmark/benchmark.h>

#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"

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
  const rt::ThreadNumber answerer = rt::Start("Bench:Answerer", [redisplay] { Answerer(redisplay); }, 25000);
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
    if (!answer || answer->code != kAnswer || answer->thread != answerer || answer->parameter != asked) {
      state.SkipWithError("the answer is not the one asked for");
      break;
    }
  }
  frame.Close();
}

BENCHMARK_CAPTURE(BM_PostThenNotifyRoundTrip, bare, Redisplay::No)->UseRealTime();
BENCHMARK_CAPTURE(BM_PostThenNotifyRoundTrip, redisplay_each_event, Redisplay::Yes)->UseRealTime();

}  // namespace
}  // namespace bench
