/*
 * Carries failures across threads: whatever the session or the entry throws is kept in error_ and
 * thrown again by Join on the caller's thread.
 */
#include "platform/qt/program_thread.h"

#include <utility>

#include "platform/qt/qt_display.h"
#include "platform/qt/screen.h"
#include "platform/runtime/core/runtime.h"

namespace qtdisplay {

ProgramThread::ProgramThread(QtDisplay& display, rt::IdleTracker* idle, std::function<int()> entry)
    : display_(display) {
  thread_ = std::thread([this, idle, entry = std::move(entry)] {
    try {
      rt::Session session(rt::RuntimeOptions{&display_, false, idle});
      display_.AttachRuntime(session.Get());
      // The entry's exception is caught inside the session's scope, so that DetachRuntime runs
      // before the session is destroyed.
      try {
        code_ = entry();
      } catch (...) {
        error_ = std::current_exception();
      }
      display_.DetachRuntime();
    } catch (...) {
      error_ = std::current_exception();
    }
    finished_.store(true, std::memory_order_release);
    display_.Post([](Screen& screen) { screen.ProgramEnded(); });
  });
}

ProgramThread::~ProgramThread() {
  if (thread_.joinable()) thread_.join();
}

int ProgramThread::Join() {
  if (thread_.joinable()) thread_.join();
  // The exchange empties error_, so a second Join returns code_ instead of throwing again.
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return code_;
}

}  // namespace qtdisplay
