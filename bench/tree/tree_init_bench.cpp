// The tree window's opening: from the start of Tobri:TreeApp on a thread of its own to its
// notification 1 to thread 1, which its Init sends once the option tree is built, contracted and
// shown. The catalogue filters its rows against a real store file, one O_VERIFI per option. A bare
// procedure that only sends notification 1, measured the same way, shows what the start and the two
// wake-ups cost by themselves.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/paired_samples.h"
#include "bench/tree/bench_store.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/event.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace bench::tree {
namespace {

using tobri::kProcedureStack;
using tobri::kTreeProcedure;
constexpr int kOpened = 1;
constexpr std::size_t kCatalogueRows = kCatalogueProcedures.size() + 1;  // and the separator
constexpr auto kEndDeadline = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

// Every opening's time and its two parts: from just before the start until the procedure's first
// instruction on its new thread, and from there until thread 1 has taken the notification. Reported
// as medians, which a rare late wake-up of a thread does not move, and the total's 90th percentile,
// which shows how often one does.
struct Openings {
  // Written by the started thread before it can notify, read by thread 1 after the notification.
  std::atomic<Clock::rep> entered{0};
  std::vector<double> total;
  std::vector<double> until_entry;
  std::vector<double> entry_until_notified;

  explicit Openings(benchmark::IterationCount expected) {
    for (auto* times : {&total, &until_entry, &entry_until_notified}) times->reserve(expected);
  }

  void Report(benchmark::State& state) {
    state.counters["median_us"] = QuantileMicroseconds(total, 0.5);
    state.counters["p90_us"] = QuantileMicroseconds(total, 0.9);
    state.counters["until_entry_us"] = QuantileMicroseconds(until_entry, 0.5);
    state.counters["entry_until_notified_us"] = QuantileMicroseconds(entry_until_notified, 0.5);
  }
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Starts the procedure and waits on the host's queue for its notification 1. The iteration's time
// runs from just before the start to the notification taken. Answers the started thread, or 0 when
// the notification did not come from it.
rt::ThreadNumber StartUntilOpened(benchmark::State& state, rt::Window& host, std::string_view procedure,
                                  void (*body)(), Openings& openings) {
  const Clock::time_point begin = Clock::now();
  const rt::ThreadNumber thread = rt::Start(
      procedure,
      [&entered = openings.entered, body] {
        entered.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
        body();
      },
      kProcedureStack);
  const auto notified = thread == 0 ? std::nullopt : WaitForNotification(host);
  const Clock::time_point end = Clock::now();
  state.SetIterationTime(Seconds(end - begin));
  if (!notified || notified->code != kOpened || notified->thread != thread) return 0;
  const Clock::time_point entry{Clock::duration(openings.entered.load(std::memory_order_acquire))};
  openings.total.push_back(Seconds(end - begin));
  openings.until_entry.push_back(Seconds(entry - begin));
  openings.entry_until_notified.push_back(Seconds(end - entry));
  return thread;
}

// Waits until every started thread has ended, so that no iteration overlaps the end of the one before.
bool WaitForTheEnd() {
  const auto deadline = Clock::now() + kEndDeadline;
  while (rt::Runtime::Current()->RunningThreads() != 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

bool ShowsEveryRow(const rt::HeadlessDisplay& display) {
  const auto window = display.FindWindow(kTreeProcedure);
  const rt::SnapshotPtr shown = window ? display.Snapshot(*window) : nullptr;
  const rt::ControlSnapshot* list = shown ? shown->Control(tobri::kList1) : nullptr;
  return list != nullptr && list->rows.size() == kCatalogueRows;
}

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
    // Init checks the tree window itself, which leaves its name here; each opening starts from none.
    kev::PROCESO.Set("");
    const rt::ThreadNumber tree =
        StartUntilOpened(state, host, kTreeProcedure, &tobri::TreeApp, openings);
    if (tree == 0) {
      state.SkipWithError("the tree window did not send notification 1");
      break;
    }
    if (!ShowsEveryRow(display)) {
      state.SkipWithError("the tree window does not show every option of the catalogue");
      break;
    }
    if (!rt::Post(rt::event::CloseDown, 0, tree) || !WaitForTheEnd()) {
      state.SkipWithError("the tree window's thread did not end");
      break;
    }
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
    if (StartUntilOpened(state, host, "Bench:Bare", &NotifyOpened, openings) == 0) {
      state.SkipWithError("the bare procedure did not send notification 1");
      break;
    }
    if (!WaitForTheEnd()) {
      state.SkipWithError("the bare procedure's thread did not end");
      break;
    }
  }
  openings.Report(state);
  host.Close();
}

BENCHMARK(BM_TreeInitUntilNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareProcedureUntilNotification)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
