// The tree window's opening, timed as BM_TreeInitUntilNotification times it, against the same store
// on a PostgreSQL server (over its Unix socket) and in a file, alternately in one run. The security
// library holds one store at a time, so every iteration opens the server's store and the file's in
// turn (the library's Init, not timed; the order swapped every other iteration) and times
// kOpeningsPerStore tree openings on each before closing it. The first of them meets connections
// that the store has just made, as the program's one tree window after its start does; it is
// reported apart (first_*). The others are the steady state of a store in use, the pair's figures;
// `*_init_p50_us` leave out the thread's start, from the procedure's first instruction on.
// Each iteration also sends the opening's reads once on a bare connection (bare_server_reads.h):
// `bare_reads_p50_us` and, divided by their number, `round_trip_p50_us` say what the server and
// its socket cost the opening at least.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_server.h"
#include "bench/paired_samples.h"
#include "bench/tree/bare_server_reads.h"
#include "bench/tree/bench_store.h"
#include "bench/tree/tree_opening.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"

namespace bench::tree {
namespace {

constexpr int kOpeningsPerStore = 5;

void BM_TreeOpeningOnServerAgainstFile(benchmark::State& state) {
  ServerSchema server;
  if (!server.Error().empty()) {
    state.SkipWithError(server.Error().c_str());
    return;
  }
  StoreDirectory directory;
  std::string error = directory.Error();
  if (error.empty()) error = directory.AddServerStore(server.ConnectionString());
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  BareServerReads bare(server.ConnectionString());
  if (!bare.Error().empty()) {
    state.SkipWithError(bare.Error().c_str());
    return;
  }
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  kev::USUARIO.Set(kUser);
  kev::APLICACION.Set(kApplication);
  rt::Window host(FrameDefinition(), "Bench:Host");
  host.Open();

  PairedSamples steady(state.max_iterations * (kOpeningsPerStore - 1));
  std::vector<double> first_on_server, first_on_file, bare_reads;
  // From the procedure's first instruction to the notification taken, without the thread's start.
  std::vector<double> init_on_server, init_on_file;
  bool server_goes_first = true;
  for (auto _ : state) {
    double timed = 0;
    for (const bool on_server : {server_goes_first, !server_goes_first}) {
      error = OpenSecurityLibrary(on_server ? kServerIni : kFileIni);
      for (int i = 0; error.empty() && i < kOpeningsPerStore; ++i) {
        TimedOpening opening;
        error = OpenTreeOnce(host, display, opening);
        timed += opening.Seconds();
        if (!error.empty()) break;
        if (i == 0) {
          (on_server ? first_on_server : first_on_file).push_back(opening.Seconds());
          continue;
        }
        const double init = std::chrono::duration<double>(opening.end - opening.entry).count();
        if (on_server) {
          steady.AddSubject(opening.Seconds());
          init_on_server.push_back(init);
        } else {
          steady.AddFloor(opening.Seconds());
          init_on_file.push_back(init);
        }
      }
      kev55::Kill();
      if (!error.empty()) {
        error = (on_server ? "on the server: " : "on the file: ") + error;
        break;
      }
    }
    if (error.empty()) {
      const std::optional<double> reads = bare.Run();
      if (reads)
        bare_reads.push_back(*reads);
      else
        error = "the bare reads failed";
    }
    state.SetIterationTime(timed);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    server_goes_first = !server_goes_first;
  }
  steady.Report(state);
  const double first_server = QuantileMicroseconds(first_on_server, 0.5);
  const double first_file = QuantileMicroseconds(first_on_file, 0.5);
  state.counters["first_subject_p50_us"] = first_server;
  state.counters["first_floor_p50_us"] = first_file;
  state.counters["first_ratio"] = first_file > 0 ? first_server / first_file : 0;
  state.counters["subject_init_p50_us"] = QuantileMicroseconds(init_on_server, 0.5);
  state.counters["floor_init_p50_us"] = QuantileMicroseconds(init_on_file, 0.5);
  const double reads = QuantileMicroseconds(bare_reads, 0.5);
  state.counters["bare_reads_p50_us"] = reads;
  state.counters["round_trip_p50_us"] = reads / BareServerReads::RoundTrips();
  host.Close();
}

BENCHMARK(BM_TreeOpeningOnServerAgainstFile)
    ->Iterations(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
