#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

// Times of a measured path and of its floor, taken alternately in one run so that a busy or an idle
// machine weighs on both alike. Only their ratio is compared between runs: the machine is shared.

namespace bench {

// The quantile (0.5 for the median) of times in seconds, in microseconds; 0 for no times.
double QuantileMicroseconds(std::vector<double>& seconds, double fraction);

class PairedSamples {
 public:
  explicit PairedSamples(benchmark::IterationCount expected);

  void AddSubject(double seconds) { subject_.push_back(seconds); }
  void AddFloor(double seconds) { floor_.push_back(seconds); }

  // Counters: subject_p50_us, subject_p90_us, floor_p50_us, floor_p90_us, and ratio, the subject's
  // median over the floor's.
  void Report(benchmark::State& state);

 private:
  std::vector<double> subject_;
  std::vector<double> floor_;
};

}  // namespace bench
