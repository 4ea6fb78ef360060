// How long a sibling program's start holds the calling thread: rt::RunCommand, as the tree window
// runs a sibling, against a bare posix_spawn of the same program, one of each in every iteration.
// The program is the argv_recorder stand-in, which ends at once; its directory is put first on
// PATH, where RunCommand looks for it, and the bare spawn is given the path RunCommand finds. As in
// the program, the starts come from a thread of a runtime session.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/paired_samples.h"
#include "platform/runtime/core/run_command.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"

extern char** environ;

namespace bench {
namespace {

constexpr const char* kProgram = "argv_recorder";
constexpr const char* kCommandLine = "argv_recorder admin,secret,1,ADM,01";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point begin) {
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

void PutProgramFirstOnPath() {
  const char* path = std::getenv("PATH");
  std::string search = TOBRI_BENCH_RECORDER_DIRECTORY;
  if (path != nullptr && *path != '\0') search += std::string(":") + path;
  setenv("PATH", search.c_str(), 1);
}

// Seconds that posix_spawn holds its caller; the child is waited for afterwards, outside that time.
bool BareSpawn(double& seconds) {
  const std::string path = std::string(TOBRI_BENCH_RECORDER_DIRECTORY) + "/" + kProgram;
  std::string name = kProgram;
  std::string argument = "admin,secret,1,ADM,01";
  char* argv[] = {name.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const Clock::time_point begin = Clock::now();
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  seconds = SecondsSince(begin);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return true;
}

void BM_RunCommandAgainstPosixSpawn(benchmark::State& state) {
  PutProgramFirstOnPath();
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  PairedSamples samples(state.max_iterations);
  bool bare_first = false;
  for (auto _ : state) {
    // Each one goes first every other time: the child of the first still runs during the second.
    double bare = 0;
    const bool bare_started = !bare_first || BareSpawn(bare);
    const Clock::time_point begin = Clock::now();
    const bool started = rt::RunCommand(kCommandLine);
    const double held = SecondsSince(begin);
    if (!started || !bare_started || (!bare_first && !BareSpawn(bare))) {
      state.SkipWithError("the program did not start");
      break;
    }
    state.SetIterationTime(held);
    samples.AddSubject(held);
    samples.AddFloor(bare);
    bare_first = !bare_first;
  }
  samples.Report(state);
}

BENCHMARK(BM_RunCommandAgainstPosixSpawn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
