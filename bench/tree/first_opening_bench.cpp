// The first tree window of a process against the goal of 200 µs, and against the second opening in
// the same process, which does the same work with nothing left to do for the first time. Every
// iteration runs tree_first_opening_probe twice, as the program starts (with its preparation) and
// unprepared, in fresh processes, the order swapped every other time, and takes their figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/paired_samples.h"
#include "bench/probe_run.h"

namespace bench::tree {
namespace {

constexpr double kGoalMicroseconds = 200;

struct Opening {
  double first_us = 0;
  double second_us = 0;
};

std::optional<Opening> RunProbe(bool prepared) {
  std::vector<std::string> arguments;
  if (!prepared) arguments.push_back("unprepared");
  const auto output = RunBesideThisProgram("tree_first_opening_probe", arguments);
  Opening opening;
  if (!output || output->exit_code != 0 ||
      std::sscanf(output->standard_output.c_str(), "opening_us=%lf second_us=%lf",
                  &opening.first_us, &opening.second_us) != 2) {
    return std::nullopt;
  }
  return opening;
}

void BM_FirstTreeOpeningAgainstGoal(benchmark::State& state) {
  std::vector<double> prepared_first, prepared_second, unprepared_first;
  bool prepared_goes_first = true;
  for (auto _ : state) {
    std::optional<Opening> prepared, unprepared;
    if (prepared_goes_first) {
      prepared = RunProbe(true);
      unprepared = RunProbe(false);
    } else {
      unprepared = RunProbe(false);
      prepared = RunProbe(true);
    }
    prepared_goes_first = !prepared_goes_first;
    if (!prepared || !unprepared) {
      state.SkipWithError("tree_first_opening_probe failed or wrote no figure");
      break;
    }
    state.SetIterationTime(prepared->first_us / 1e6);
    prepared_first.push_back(prepared->first_us / 1e6);
    prepared_second.push_back(prepared->second_us / 1e6);
    unprepared_first.push_back(unprepared->first_us / 1e6);
  }
  const double median = QuantileMicroseconds(prepared_first, 0.5);
  const double second = QuantileMicroseconds(prepared_second, 0.5);
  state.counters["subject_p50_us"] = median;
  state.counters["subject_p90_us"] = QuantileMicroseconds(prepared_first, 0.9);
  state.counters["goal_us"] = kGoalMicroseconds;
  state.counters["ratio"] = median / kGoalMicroseconds;
  state.counters["second_p50_us"] = second;
  state.counters["ratio_to_second"] = median / second;
  state.counters["unprepared_p50_us"] = QuantileMicroseconds(unprepared_first, 0.5);
}

BENCHMARK(BM_FirstTreeOpeningAgainstGoal)
    ->Iterations(41)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench::tree
