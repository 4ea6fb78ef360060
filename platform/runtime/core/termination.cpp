#include "platform/runtime/core/termination.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/core/trace.h"

namespace rt {
namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal_number);
  return set;
}

// The window of thread 1 is the frame; closing thread 1 closes every other window with it.
void CloseThreadOne() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) return;
  if (const std::shared_ptr<ThreadContext> main = runtime->Context(1)) main->RequestClose();
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationWatcher::TerminationWatcher(std::function<void()> before_exit)
    : before_exit_(std::move(before_exit)) {
  // The watcher takes the signals only while they are blocked in it, as in the thread that makes
  // it.
  BlockTerminationSignals();
  thread_ = std::thread([this] { Watch(); });
}

TerminationWatcher::~TerminationWatcher() {
  stopping_.store(true);
  pthread_kill(thread_.native_handle(), SIGTERM);
  thread_.join();
}

void TerminationWatcher::Watch() {
  const sigset_t set = TerminationSet();
  int received = 0;
  for (;;) {
    int signal_number = 0;
    if (sigwait(&set, &signal_number) != 0 || stopping_.load()) return;
    trace::Write("signal", signal_number);
    if (++received > 1) {
      if (before_exit_) before_exit_();
      _exit(0);
    }
    CloseThreadOne();
  }
}

}  // namespace rt
