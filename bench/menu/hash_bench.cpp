// The login's password check alone: libsodium's Argon2id verification of a hash made as the store
// makes it, at the interactive cost (today's, what a real store holds) and at the test-only cost
// (the cheapest the store accepts).
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstring>
#include <optional>
#include <string>

#include "suite/kev55/store/password_hash.h"

namespace {

constexpr char kPassword[] = "admin";

void Verify(benchmark::State& state, kev55::HashCost cost) {
  const std::optional<std::string> made =
      kev55::SodiumReady() ? kev55::HashPassword(kPassword, cost) : std::nullopt;
  const std::string hash = made.value_or(std::string());
  if (hash.empty()) {
    state.SkipWithError("the hash could not be made");
    return;
  }
  for (auto _ : state) {
    const int verified = crypto_pwhash_str_verify(hash.c_str(), kPassword, std::strlen(kPassword));
    benchmark::DoNotOptimize(verified);
    if (verified != 0) state.SkipWithError("the password did not match its hash");
  }
}

void BM_VerifyInteractiveHash(benchmark::State& state) {
  Verify(state, kev55::HashCost::Interactive);
}
void BM_VerifyTestOnlyHash(benchmark::State& state) { Verify(state, kev55::HashCost::TestOnly); }

BENCHMARK(BM_VerifyInteractiveHash)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VerifyTestOnlyHash)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
