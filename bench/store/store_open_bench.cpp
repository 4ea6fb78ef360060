// The security store's opening, as the program's start does it, for stores of 1,000 and 100,000
// users against a store of 10, opened alternately in one run: the ratio shows how the opening grows
// with the store. Measured in the steady state: each store is opened once before the timing, which
// reads it whole and records it in the benchmark's own record of checked stores, so that the timed
// openings meet stores unchanged since their check, as a login does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/paired_samples.h"
#include "bench/store/sized_store.h"
#include "platform/testing/temp_directory.h"
#include "suite/kev55/store/security_store.h"

namespace {

double SecondsToOpen(const std::filesystem::path& file) {
  const auto start = std::chrono::steady_clock::now();
  const kev55::OpenedStore opened = kev55::SecurityStore::Open(file);
  const auto end = std::chrono::steady_clock::now();
  if (!opened.Ok()) return -1;
  return std::chrono::duration<double>(end - start).count();
}

void BM_StoreOpeningAgainstTenUsers(benchmark::State& state) {
  const test_support::TempDirectory directory;
  const auto small = directory.Path() / "ten.db";
  const auto large = directory.Path() / "large.db";
  for (const auto& [file, users] :
       {std::pair{small, 10}, std::pair{large, static_cast<int>(state.range(0))}}) {
    if (const std::string error = bench::store::MakeStoreOfUsers(file, users); !error.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  setenv("XDG_CACHE_HOME", (directory.Path() / "cache").c_str(), 1);
  const double first_large = SecondsToOpen(large);
  if (first_large < 0 || SecondsToOpen(small) < 0) {
    state.SkipWithError("a store was refused");
    return;
  }
  state.counters["first_opening_us"] = first_large * 1e6;
  bench::PairedSamples samples(state.max_iterations);
  for (auto _ : state) {
    const double subject = SecondsToOpen(large);
    const double floor = SecondsToOpen(small);
    if (subject < 0 || floor < 0) {
      state.SkipWithError("a store was refused");
      return;
    }
    samples.AddSubject(subject);
    samples.AddFloor(floor);
  }
  samples.Report(state);
  unsetenv("XDG_CACHE_HOME");
}
BENCHMARK(BM_StoreOpeningAgainstTenUsers)
    ->ArgName("users")
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace
