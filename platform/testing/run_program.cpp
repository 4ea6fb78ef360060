/*
 * Runs a child process with its three standard streams tied to files in a temporary directory,
 * then reads the output files once it has ended. With files in place of pipes, a child that prints
 * a lot cannot block while the parent waits.
 */
#include "platform/testing/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "platform/testing/temp_directory.h"

extern char** environ;

namespace test_support {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments, std::string_view input,
                     const std::filesystem::path& directory) {
  TempDirectory streams;
  const auto in_file = streams.Path() / "in";
  const auto out_file = streams.Path() / "out";
  const auto err_file = streams.Path() / "err";
  // The unnamed stream closes at the end of this statement, so the input is written out before the
  // child opens it.
  std::ofstream(in_file, std::ios::binary) << input;

  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into words, which must not grow or change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // This takes effect before the program is executed, so a relative program path is looked up from
  // this directory.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t child = 0;
  const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);

  RunResult result;
  if (failed != 0) return result;
  int status = 0;
  // A signal can interrupt the wait, which is then simply repeated.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps exit_code -1, but its output is still collected.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = ReadAll(out_file);
  result.err = ReadAll(err_file);
  return result;
}

}  // namespace test_support
