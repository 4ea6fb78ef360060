// The tree window's opening: from the start of Tobri:TreeApp on a thread of its own to its
// notification 1 to thread 1, which its Init sends once the option tree is built, contracted and
// shown. The catalogue filters its rows against a real store file, one O_VERIFI per option. A bare
// procedure that only sends notification 1, measured the same way, shows what the start and the two
// wake-ups cost by themselves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/paired_samples.h"
#include "bench/tree/bench_store.h"
#include "bench/tree/tree_opening.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"

namespace bench::tree {
namespace {

constexpr int kOpened = 1;

// Every opening's time and its two parts: from just before the start until the procedure's first
// instruction on its new thread, and from there until thread 1 has taken the notification. Reported
// as medians, which a rare late wake-up of a thread does not move, and the total's 90th percentile,
// which shows how often one does.
struct Openings {
  std::vector<double> total;
  std::vector<double> until_entry;
  std::vector<double> entry_until_notified;

  explicit Openings(benchmark::IterationCount expected) {
    for (auto* times : {&total, &until_entry, &entry_until_notified}) times->reserve(expected);
  }

  void Add(const TimedOpening& opening) {
    total.push_back(opening.Seconds());
    until_entry.push_back(std::chrono::duration<double>(opening.entry - opening.begin).count());
    entry_until_notified.push_back(
        std::chrono::duration<double>(opening.end - opening.entry).count());
  }

  void Report(benchmark::State& state) {
    state.counters["median_us"] = QuantileMicroseconds(total, 0.5);
    state.counters["p90_us"] = QuantileMicroseconds(total, 0.9);
    state.counters["until_entry_us"] = QuantileMicroseconds(until_entry, 0.5);
    state.counters["entry_until_notified_us"] = QuantileMicroseconds(entry_until_notified, 0.5);
  }
};

void BM_TreeInitUntilNotification(benchmark::State& state) {
  StoreDirectory directory;
  if (!directory.Error().empty()) {
    state.SkipWithError(directory.Error().c_str());
    return;
  }
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  if (const std::string error = OpenSecurityLibrary(); !error.empty()) {
    kev55::Kill();
    state.SkipWithError(error.c_str());
    return;
  }
  kev::USUARIO.Set(kUser);
  kev::APLICACION.Set(kApplication);
  rt::Window host(FrameDefinition(), "Bench:Host");
  host.Open();

  Openings openings(state.max_iterations);
  for (auto _ : state) {
    TimedOpening opening;
    const std::string error = OpenTreeOnce(host, display, opening);
    state.SetIterationTime(opening.Seconds());
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    openings.Add(opening);
  }
  openings.Report(state);
  host.Close();
  kev55::Kill();
}

void NotifyOpened() { rt::Notify(kOpened, 1, 0); }

void BM_BareProcedureUntilNotification(benchmark::State& state) {
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  rt::Window host(FrameDefinition(), "Bench:Host");
  host.Open();
  Openings openings(state.max_iterations);
  for (auto _ : state) {
    const TimedOpening opening = StartUntilOpened(host, "Bench:Bare", &NotifyOpened);
    state.SetIterationTime(opening.Seconds());
    if (opening.thread == 0) {
      state.SkipWithError("the bare procedure did not send notification 1");
      break;
    }
    if (!WaitForTheEnd()) {
      state.SkipWithError("the bare procedure's thread did not end");
      break;
    }
    openings.Add(opening);
  }
  openings.Report(state);
  host.Close();
}

BENCHMARK(BM_TreeInitUntilNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareProcedureUntilNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
