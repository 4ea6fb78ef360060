// The first tree window of a process: a fresh process opens a store and a window on thread 1, as
// the program has by then, starts Tobri:TreeApp and times it from the start until thread 1 has
// taken the tree's notification 1. Only the first opening of a process pays for the process's first
// thread stack, its first allocations on a new thread and every first use, so each figure needs a
// process. The tree window is then closed and opened once more in the same process: that second
// opening does the same work with nothing left to do for the first time, the floor that a
// preparation can reach.
//
// As the program does, the process starts its preparation before it opens the store; with
// "unprepared" it starts none.
//
//   tree_first_opening_probe [unprepared]  ->  opening_us=<microseconds> second_us=<microseconds>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "bench/tree/bench_store.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/event.h"
#include "platform/runtime/core/preparation.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace bench::tree {
namespace {

using tobri::kProcedureStack;
using tobri::kTreeProcedure;
constexpr int kOpened = 1;
constexpr auto kEndDeadline = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

// Opens the tree window, closes it again and waits for its thread's end; answers the time from the
// start to notification 1, or nullopt when the window did not send it from its own thread.
std::optional<double> OpenAndClose(rt::Window& host) {
  // Init checks the tree window itself, which leaves its name here; each opening starts from none.
  kev::PROCESO.Set("");
  const auto begin = Clock::now();
  const rt::ThreadNumber tree = rt::Start(kTreeProcedure, &tobri::TreeApp, kProcedureStack);
  const auto notified = tree == 0 ? std::nullopt : WaitForNotification(host);
  const auto end = Clock::now();
  if (!notified || notified->code != kOpened || notified->thread != tree) return std::nullopt;
  if (!rt::Post(rt::event::CloseDown, 0, tree)) return std::nullopt;
  const auto deadline = Clock::now() + kEndDeadline;
  while (rt::Runtime::Current()->RunningThreads() != 0) {
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::yield();
  }
  return std::chrono::duration<double, std::micro>(end - begin).count();
}

int Probe(bool prepared) {
  StoreDirectory directory;
  if (!directory.Error().empty()) {
    std::fprintf(stderr, "tree_first_opening_probe: %s\n", directory.Error().c_str());
    return 1;
  }
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  if (prepared) rt::StartPreparation(kProcedureStack, &tobri::PrepareTreeApp);
  if (const std::string error = OpenSecurityLibrary(); !error.empty()) {
    kev55::Kill();
    std::fprintf(stderr, "tree_first_opening_probe: %s\n", error.c_str());
    return 1;
  }
  kev::USUARIO.Set(kUser);
  kev::APLICACION.Set(kApplication);
  rt::Window host(FrameDefinition(), "Bench:Host");
  host.Open();
  const std::optional<double> first = OpenAndClose(host);
  const std::optional<double> second = first ? OpenAndClose(host) : std::nullopt;
  host.Close();
  kev55::Kill();
  if (!second) {
    std::fprintf(stderr, "tree_first_opening_probe: the tree window did not send notification 1\n");
    return 1;
  }
  std::printf("opening_us=%.1f second_us=%.1f\n", *first, *second);
  return 0;
}

}  // namespace
}  // namespace bench::tree

int main(int argc, char** argv) {
  const bool unprepared = argc > 1 && std::strcmp(argv[1], "unprepared") == 0;
  return bench::tree::Probe(!unprepared);
}
