/*
 * Finds a sibling program through /proc/self/exe, spawns it with its standard output on a pipe,
 * reads that pipe to its end and only then reaps the child for its exit code. Reading comes first
 * because a child that filled the pipe would block and never exit.
 */
#include "bench/probe_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace bench {

std::optional<ProbeOutput> RunBesideThisProgram(const std::string& name,
                                                const std::vector<std::string>& arguments) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::string path = (self.parent_path() / name).string();

  std::vector<std::string> words{path};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  int pipe_ends[2];
  // Close-on-exec keeps both ends out of the child; the dup2 action gives it a standard output
  // without that flag.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end stayed open, read would never return 0 and the loop below
  // would not end.
  close(pipe_ends[1]);
  if (failed != 0) {
    close(pipe_ends[0]);
    return std::nullopt;
  }

  ProbeOutput output;
  char buffer[512];
  for (;;) {
    const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
    if (got > 0) {
      output.standard_output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  output.exit_code = WEXITSTATUS(status);
  return output;
}

}  // namespace bench
