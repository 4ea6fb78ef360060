#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/headless/headless_display.h"
#include "platform/runtime/window/window.h"

// One opening of a window procedure as the tree benchmarks time it: from just before its start on
// a thread of its own until thread 1 has taken the procedure's notification 1.

namespace bench::tree {

using Clock = std::chrono::steady_clock;

struct TimedOpening {
  // The started thread, or 0 when the notification did not come from it.
  rt::ThreadNumber thread = 0;
  Clock::time_point begin;
  // The procedure's first instruction on its new thread.
  Clock::time_point entry;
  Clock::time_point end;

  double Seconds() const { return std::chrono::duration<double>(end - begin).count(); }
};

// Starts the procedure and waits on the host's queue for its notification 1.
TimedOpening StartUntilOpened(rt::Window& host, std::string_view procedure, void (*body)());

// Waits until every started thread has ended, so that no opening overlaps the end of the one
// before; false when one has not ended in time.
bool WaitForTheEnd();

// True when the tree window shows every option of the catalogue and its separator.
bool ShowsEveryRow(const rt::HeadlessDisplay& display);

// Opens the tree window against the store that the security library has open, checks that it
// shows every option, closes it and waits for its thread's end. Empty when all went so; otherwise
// what went wrong. The opening's time is in `opening` either way.
std::string OpenTreeOnce(rt::Window& host, const rt::HeadlessDisplay& display,
                         TimedOpening& opening);

}  // namespace bench::tree
