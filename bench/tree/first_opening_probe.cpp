// The first tree window of a process: a fresh process opens a store and a window on thread 1, as the
// program has by then, starts Tobri:TreeApp and times it from the start until thread 1 has taken the
// tree's notification 1. Only the first opening of a process pays for the process's first thread
// stack, its first allocations on a new thread and every first use, so each figure needs a process.
//
//   tree_first_opening_probe  ->  opening_us=<microseconds>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/tree/bench_store.h"
#include "bench/waiting_window.h"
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

int Probe() {
  StoreDirectory directory;
  if (!directory.Error().empty()) {
    std::fprintf(stderr, "tree_first_opening_probe: %s\n", directory.Error().c_str());
    return 1;
  }
  rt::HeadlessDisplay display;
  rt::Session session(rt::RuntimeOptions{&display, true});
  if (const std::string error = OpenSecurityLibrary(); !error.empty()) {
    kev55::Kill();
    std::fprintf(stderr, "tree_first_opening_probe: %s\n", error.c_str());
    return 1;
  }
  kev::USUARIO.Set(kUser);
  kev::APLICACION.Set(kApplication);
  rt::Window host(FrameDefinition(), "Bench:Host");
  host.Open();
  const auto begin = std::chrono::steady_clock::now();
  const rt::ThreadNumber tree = rt::Start(kTreeProcedure, &tobri::TreeApp, kProcedureStack);
  const auto notified = tree == 0 ? std::nullopt : WaitForNotification(host);
  const auto end = std::chrono::steady_clock::now();
  host.Close();
  kev55::Kill();
  if (!notified || notified->code != kOpened || notified->thread != tree) {
    std::fprintf(stderr, "tree_first_opening_probe: the tree window did not send notification 1\n");
    return 1;
  }
  std::printf("opening_us=%.1f\n", std::chrono::duration<double, std::micro>(end - begin).count());
  return 0;
}

}  // namespace
}  // namespace bench::tree

int main() { return bench::tree::Probe(); }
