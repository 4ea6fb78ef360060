// Memory of many idle module windows, each on a started thread: one with the 25000 bytes of stack
// that a module procedure asks for, one with the 8 MiB that glibc gives a thread by default. Each
// figure comes from a fresh run of idle_threads_probe, so the order of the benchmarks does not matter.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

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
  if (std::sscanf(line.c_str(), "threads=%ld resident_added=%lld virtual_added=%lld accessible_added=%lld stack_given=%llu",
                  &figures.threads, &figures.resident_added, &figures.virtual_added, &figures.accessible_added,
                  &figures.stack_given) != 5) {
    return std::nullopt;
  }
  return figures;
}

void BM_IdleThreadsMemory(benchmark::State& state) {
  const std::string stack_bytes = std::to_string(state.range(0));
  std::optional<ProbeFigures> figures;
  for (auto _ : state) {
    const auto output = RunBesideThisProgram("idle_threads_probe", {stack_bytes, std::to_string(kThreads)});
    if (!output || output->exit_code != 0) {
      state.SkipWithError("idle_threads_probe failed");
      break;
    }
    figures = Parse(output->standard_output);
    if (!figures || figures->threads != kThreads) {
      state.SkipWithError("idle_threads_probe wrote no figures");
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
}

BENCHMARK(BM_IdleThreadsMemory)
    ->ArgName("stack_bytes")
    ->Arg(25000)
    ->Arg(8 * 1024 * 1024)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
