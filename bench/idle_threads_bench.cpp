// Memory of many idle module windows, each on a started thread: one with the 25000 bytes of stack
// that a module procedure asks for, one with the 8 MiB that glibc gives a thread by default. Each
// figure comes from a fresh run of idle_threads_probe, so the order of the benchmarks does not
// matter. Each is paired with the probe's bare floor, in a fresh process of its own too: as many
// plain threads with the same stack, each waiting on a condition variable.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/probe_run.h"

namespace bench {
namespace {

constexpr long kThreads = 1000;

struct ProbeFigures {
  long threads = 0;
  long long resident_added = 0;
  long long virtual_added = 0;
  long long accessible_added = 0;
  unsigned long long stack_given = 0;
};

std::optional<ProbeFigures> Parse(const std::string& line) {
  ProbeFigures figures;
  if (std::sscanf(line.c_str(),
                  "threads=%ld resident_added=%lld virtual_added=%lld accessible_added=%lld "
                  "stack_given=%llu",
                  &figures.threads, &figures.resident_added, &figures.virtual_added,
                  &figures.accessible_added, &figures.stack_given) != 5) {
    return std::nullopt;
  }
  return figures;
}

std::optional<ProbeFigures> RunProbe(std::vector<std::string> arguments) {
  const auto output = RunBesideThisProgram("idle_threads_probe", arguments);
  if (!output || output->exit_code != 0) return std::nullopt;
  auto figures = Parse(output->standard_output);
  if (!figures || figures->threads != kThreads) return std::nullopt;
  return figures;
}

void BM_IdleThreadsMemory(benchmark::State& state) {
  const std::string stack_bytes = std::to_string(state.range(0));
  const std::string threads = std::to_string(kThreads);
  std::optional<ProbeFigures> figures;
  std::optional<ProbeFigures> bare;
  for (auto _ : state) {
    figures = RunProbe({stack_bytes, threads});
    bare = RunProbe({"bare", stack_bytes, threads});
    if (!figures || !bare) {
      state.SkipWithError("idle_threads_probe failed or wrote no figures");
      break;
    }
  }
  if (state.error_occurred()) return;
  const auto per_thread = [&](long long bytes) {
    return static_cast<double>(bytes) / static_cast<double>(figures->threads);
  };
  state.counters["threads"] = static_cast<double>(figures->threads);
  state.counters["rss_per_thread"] = per_thread(figures->resident_added);
  state.counters["virtual_per_thread"] = per_thread(figures->virtual_added);
  state.counters["accessible_per_thread"] = per_thread(figures->accessible_added);
  state.counters["stack_given"] = static_cast<double>(figures->stack_given);
  state.counters["bare_rss_per_thread"] = per_thread(bare->resident_added);
  state.counters["rss_ratio"] =
      static_cast<double>(figures->resident_added) / static_cast<double>(bare->resident_added);
}

BENCHMARK(BM_IdleThreadsMemory)
    ->ArgName("stack_bytes")
    ->Arg(25000)
    ->Arg(8 * 1024 * 1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
