/*
 * Runs the built program with posix_spawn and follows it by polling waitpid, so that a test can
 * wait for a condition or for the end without blocking past a deadline. A failed start leaves pid_
 * at -1, and the methods that use pid_ check Started() first. Ended() collects the wait status
 * once and keeps it in status_, which Wait() hands out; the destructor kills and collects a
 * program that is still running.
 */
#include "tobri/tests/child_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tobri/tests/argument_pointers.h"

extern char** environ;

namespace tobri::testing {
namespace {

std::vector<std::string> EnvironmentWith(const ChildProgram::Environment& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Drops the inherited entry of each variable named in changes, whether it is to be replaced or
    // removed; the loop below adds back those with a value. Without this a replaced variable would
    // appear twice.
    if (changes.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

}  // namespace

ChildProgram::ChildProgram(const std::filesystem::path& directory,
                           const std::vector<std::string>& arguments,
                           const Environment& environment)
    : error_file_(directory.string() + ".stderr") {
  std::vector<std::string> argv_texts = {TOBRI_BINARY};
  argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_texts = EnvironmentWith(environment);
  std::vector<char*> argv = PointersTo(argv_texts);
  std::vector<char*> envp = PointersTo(env_texts);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The change of directory applies to the child alone. The actions run in the order added, so the
  // error file is opened after it, and a relative path would be resolved from the new directory.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // posix_spawn reports failure through its return value and may leave the pid unspecified, hence
  // the reset to -1.
  if (posix_spawn(&pid_, TOBRI_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() {
  // Ended() comes first so that a program already collected is not signalled. SIGKILL cannot be
  // caught, so the blocking wait that follows returns and leaves no zombie.
  if (Started() && !Ended()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
  std::error_code ignored;
  std::filesystem::remove(error_file_, ignored);
}

void ChildProgram::Signal(int signal_number) const {
  if (Started()) kill(pid_, signal_number);
}

bool ChildProgram::Ended() {
  // WNOHANG makes waitpid return 0 while the program runs. A child can be collected only once, so
  // ended_ stops a second call, which would fail.
  if (!ended_ && Started()) ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
  return ended_;
}

bool ChildProgram::WaitUntil(const std::function<bool()>& condition,
                             std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    // Asks once more after the end, because the program may have met the condition between the
    // check above and its exit.
    if (!Started() || Ended()) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

std::optional<int> ChildProgram::Wait(std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!Ended()) {
    if (!Started() || std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return status_;
}

std::string ChildProgram::StandardError() const {
  std::ifstream in(error_file_);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns void because the ASSERT macros leave the function with a plain return.
void EndedWithZero(std::optional<int> status) {
  ASSERT_TRUE(status.has_value()) << "the program did not end";
  ASSERT_TRUE(WIFEXITED(*status)) << "status " << *status;
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace tobri::testing
