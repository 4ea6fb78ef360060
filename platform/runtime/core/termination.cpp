#include "platform/runtime/core/termination.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"

namespace rt {
namespace {

sigset_t TerminationSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

void BlockTerminationSignals() {
  const sigset_t set = TerminationSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationWatcher::TerminationWatcher() {
  // The watcher takes the signals only while they are blocked in it, as in the thread that makes it.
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
    if (++received > 1) _exit(0);
    Post(event::CloseWindow, 0, 1);
  }
}

}  // namespace rt
