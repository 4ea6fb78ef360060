#include "platform/runtime/spawn/child_reaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <utility>

namespace rt {
namespace {

void WaitFor(pid_t pid) {
  while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) {
  }
}

// A child whose end cannot be polled for (no process descriptor to be had) gets a thread of its
// own.
void ReapAlone(pid_t pid) {
  try {
    std::thread([pid] { WaitFor(pid); }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays a zombie until the program ends.
  }
}

// A descriptor that becomes readable when the child ends. The system call, not the C library's
// wrapper: the C library's header declares it without C linkage.
int ProcessDescriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

struct Watched {
  pid_t pid;
  int descriptor;
};

}  // namespace

// Never destroyed: a thread may still hand over a child while the process ends.
ChildReaper& ChildReaper::Running(void (*prepare)()) {
  static ChildReaper* const reaper = new ChildReaper(prepare);
  return *reaper;
}

ChildReaper::ChildReaper(void (*prepare)()) : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_ < 0) throw std::system_error(errno, std::generic_category(), "no wake-up descriptor");
  try {
    thread_ = std::thread([this, prepare] {
      if (prepare != nullptr) prepare();
      Reap();
    });
  } catch (...) {
    close(wake_);
    throw;
  }
}

void ChildReaper::Watch(pid_t pid) {
  {
    std::lock_guard lock(mutex_);
    handed_.push_back(pid);
  }
  const std::uint64_t one = 1;
  static_cast<void>(write(wake_, &one, sizeof one));
}

void ChildReaper::Reap() {
  std::vector<Watched> watched;
  std::vector<pollfd> polled;
  for (;;) {
    polled.assign(1, pollfd{wake_, POLLIN, 0});
    for (const Watched& child : watched) polled.push_back(pollfd{child.descriptor, POLLIN, 0});
    if (poll(polled.data(), polled.size(), -1) < 0) continue;

    // An ended child's descriptor becomes readable; it is reaped now and forgotten.
    for (std::size_t i = watched.size(); i-- > 0;) {
      if (polled[i + 1].revents == 0) continue;
      WaitFor(watched[i].pid);
      close(watched[i].descriptor);
      watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (polled[0].revents == 0) continue;
    std::uint64_t count = 0;
    static_cast<void>(read(wake_, &count, sizeof count));
    std::vector<pid_t> handed;
    {
      std::lock_guard lock(mutex_);
      handed.swap(handed_);
    }
    for (const pid_t pid : handed) {
      const int descriptor = ProcessDescriptor(pid);
      if (descriptor >= 0) {
        watched.push_back({pid, descriptor});
      } else {
        ReapAlone(pid);
      }
    }
  }
}

}  // namespace rt
