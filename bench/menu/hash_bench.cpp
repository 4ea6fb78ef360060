// The login's password check alone: libsodium's Argon2id verification of a hash made at the
// interactive cost (what a real store holds) and at the test-only cost (the cheapest the login accepts).
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstring>
#include <string>

namespace {

constexpr char kPassword[] = "admin";

std::string Hash(unsigned long long opslimit, std::size_t memlimit) {
  std::string hash(crypto_pwhash_STRBYTES, '\0');
  if (sodium_init() < 0 || crypto_pwhash_str_alg(hash.data(), kPassword, std::strlen(kPassword), opslimit, memlimit,
                                                 crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return {};
  }
  return hash;
}

void Verify(benchmark::State& state, unsigned long long opslimit, std::size_t memlimit) {
  const std::string hash = Hash(opslimit, memlimit);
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
  Verify(state, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
}
void BM_VerifyTestOnlyHash(benchmark::State& state) {
  Verify(state, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
}

BENCHMARK(BM_VerifyInteractiveHash)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_VerifyTestOnlyHash)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
