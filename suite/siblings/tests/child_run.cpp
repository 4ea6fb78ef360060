/*
 * Starts a child process with its standard output and error on two pipes, gathers both and returns
 * them with the exit code. The order in RunChild matters: spawn, close the parent's write ends,
 * drain until end of file, and only then wait for the child. System call failures are thrown as
 * std::system_error, while a child that ends badly is an ordinary result.
 */
#include "suite/siblings/tests/child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace siblings::testing {
namespace {

// Owns both ends of a pipe and closes what is still open on destruction, also when an exception
// leaves RunChild. Not copyable, since two owners would close the same descriptors.
class Pipe {
 public:
  Pipe() {
    // Close-on-exec keeps the original descriptors out of the child; the copies that dup2 makes as
    // 1 and 2 do not inherit the flag and stay open there.
    if (pipe2(ends_.data(), O_CLOEXEC) != 0)
      throw std::system_error(errno, std::generic_category(), "pipe2");
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int Read() const { return ends_[0]; }
  int Write() const { return ends_[1]; }
  void CloseRead() { Close(ends_[0]); }
  void CloseWrite() { Close(ends_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    // Marks the end as closed, so the destructor does not close a number that may have been reused
    // since.
    fd = -1;
  }
  std::array<int, 2> ends_{-1, -1};
};

// Reads both pipes until the child has closed them, so that neither can fill up and stall it.
void Drain(Pipe& out_pipe, std::string& out, Pipe& err_pipe, std::string& err) {
  std::array<pollfd, 2> fds{pollfd{out_pipe.Read(), POLLIN, 0}, pollfd{err_pipe.Read(), POLLIN, 0}};
  std::array<std::string*, 2> sinks{&out, &err};
  std::array<char, 4096> chunk{};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll");
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Tests for any event, not just POLLIN: a closed pipe may report only POLLHUP, and the read
      // below then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = read(fds[i].fd, chunk.data(), chunk.size());
      if (got > 0) {
        sinks[i]->append(chunk.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // End of file or a real error. poll skips negative descriptors, and the loop ends once
        // both are -1.
        fds[i].fd = -1;
      }
    }
  }
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments) {
  Pipe out_pipe;
  Pipe err_pipe;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads standard input gets end of file at once instead of waiting on the test's
  // terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe.Write(), 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe.Write(), 2);

  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into `texts`, which must not change or go away before the spawn.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number, so errno is not consulted.
  if (failed != 0)
    throw std::system_error(failed, std::generic_category(), "posix_spawn " + program);
  // While the parent still held a write end, the pipes would never reach end of file and Drain
  // would not return.
  out_pipe.CloseWrite();
  err_pipe.CloseWrite();

  ChildResult result;
  Drain(out_pipe, result.out, err_pipe, result.err);
  int status = 0;
  // Reaps the child, trying again when a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace siblings::testing
