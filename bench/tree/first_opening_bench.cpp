// The first tree window of a process against the goal of 200 µs: every iteration runs
// tree_first_opening_probe, a fresh process that opens one tree window, and takes its figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/paired_samples.h"
#include "bench/probe_run.h"

namespace bench::tree {
namespace {

constexpr double kGoalMicroseconds = 200;

void BM_FirstTreeOpeningAgainstGoal(benchmark::State& state) {
  std::vector<double> openings;
  for (auto _ : state) {
    const auto output = RunBesideThisProgram("tree_first_opening_probe", {});
    double microseconds = 0;
    if (!output || output->exit_code != 0 ||
        std::sscanf(output->standard_output.c_str(), "opening_us=%lf", &microseconds) != 1) {
      state.SkipWithError("tree_first_opening_probe failed or wrote no figure");
      break;
    }
    state.SetIterationTime(microseconds / 1e6);
    openings.push_back(microseconds / 1e6);
  }
  const double median = QuantileMicroseconds(openings, 0.5);
  state.counters["subject_p50_us"] = median;
  state.counters["subject_p90_us"] = QuantileMicroseconds(openings, 0.9);
  state.counters["goal_us"] = kGoalMicroseconds;
  state.counters["ratio"] = median / kGoalMicroseconds;
}

BENCHMARK(BM_FirstTreeOpeningAgainstGoal)->Iterations(41)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
