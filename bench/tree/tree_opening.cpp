#include "bench/tree/tree_opening.h"

#include <atomic>
#include <optional>
#include <thread>

#include "bench/tree/bench_store.h"
#include "bench/waiting_window.h"
#include "platform/runtime/core/event.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace bench::tree {
namespace {

constexpr int kOpened = 1;
constexpr std::size_t kCatalogueRows = kCatalogueProcedures.size() + 1;  // and the separator
constexpr auto kEndDeadline = std::chrono::seconds(5);

// Written by the started thread before it can notify, read by thread 1 after the notification. It
// outlives every opening, since a procedure that fails to notify may still be running.
std::atomic<Clock::rep> entered{0};

}  // namespace

TimedOpening StartUntilOpened(rt::Window& host, std::string_view procedure, void (*body)()) {
  TimedOpening opening;
  opening.begin = Clock::now();
  const rt::ThreadNumber thread = rt::Start(
      procedure,
      [body] {
        entered.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
        body();
      },
      tobri::kProcedureStack);
  const auto notified = thread == 0 ? std::nullopt : WaitForNotification(host);
  opening.end = Clock::now();
  if (!notified || notified->code != kOpened || notified->thread != thread) return opening;
  opening.entry = Clock::time_point{Clock::duration(entered.load(std::memory_order_acquire))};
  opening.thread = thread;
  return opening;
}

bool WaitForTheEnd() {
  const auto deadline = Clock::now() + kEndDeadline;
  while (rt::Runtime::Current()->RunningThreads() != 0) {
    if (Clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

bool ShowsEveryRow(const rt::HeadlessDisplay& display) {
  const auto window = display.FindWindow(tobri::kTreeProcedure);
  const rt::SnapshotPtr shown = window ? display.Snapshot(*window) : nullptr;
  const rt::ControlSnapshot* list = shown ? shown->Control(tobri::kTreeList) : nullptr;
  return list != nullptr && list->rows.size() == kCatalogueRows;
}

std::string OpenTreeOnce(rt::Window& host, const rt::HeadlessDisplay& display,
                         TimedOpening& opening) {
  // Init checks the tree window itself, which leaves its name here; each opening starts from none.
  kev::PROCESO.Set("");
  opening = StartUntilOpened(host, tobri::kTreeProcedure, &tobri::TreeApp);
  if (opening.thread == 0) return "the tree window did not send notification 1";
  if (!ShowsEveryRow(display)) return "the tree window does not show every option of the catalogue";
  if (!rt::Post(rt::event::CloseDown, 0, opening.thread) || !WaitForTheEnd()) {
    return "the tree window's thread did not end";
  }
  return {};
}

}  // namespace bench::tree
