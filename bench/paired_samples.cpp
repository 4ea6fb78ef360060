/*
 * Collects times of a subject and its floor, then reports their medians, 90th percentiles and the
 * ratio of medians.
 */
#include "bench/paired_samples.h"

#include <algorithm>

namespace bench {

double QuantileMicroseconds(std::vector<double>& seconds, double fraction) {
  if (seconds.empty()) return 0;
  // Truncates to a rank without interpolating: for 10 times, 0.5 gives 4 (the fifth smallest) and
  // 0.9 gives 8 (the ninth).
  const auto rank = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(seconds.size() - 1));
  const auto at = seconds.begin() + rank;
  // Reorders the caller's vector, so samples no longer line up by index afterwards.
  std::nth_element(seconds.begin(), at, seconds.end());
  return *at * 1e6;
}

PairedSamples::PairedSamples(benchmark::IterationCount expected) {
  subject_.reserve(static_cast<std::size_t>(expected));
  floor_.reserve(static_cast<std::size_t>(expected));
}

void PairedSamples::Report(benchmark::State& state) {
  const double subject = QuantileMicroseconds(subject_, 0.5);
  const double floor = QuantileMicroseconds(floor_, 0.5);
  state.counters["subject_p50_us"] = subject;
  state.counters["subject_p90_us"] = QuantileMicroseconds(subject_, 0.9);
  state.counters["floor_p50_us"] = floor;
  state.counters["floor_p90_us"] = QuantileMicroseconds(floor_, 0.9);
  state.counters["ratio"] = floor > 0 ? subject / floor : 0;
}

}  // namespace bench
