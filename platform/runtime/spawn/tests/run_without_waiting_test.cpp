/*
 * Starts real child processes through RunWithoutWaiting and checks what they received, or why a
 * start was refused. The child is argv_recorder, which must lie beside this test's executable: the
 * fixture names an output file in ARGV_RECORDER_OUT, the child inherits that variable, and
 * AwaitRecorderOutput reads the record back. The environment, the working directory and the
 * ignored signals belong to the whole process, so tests that change them put them back. Refusals
 * are checked by their message, since no child is there to leave a record.
 */
#include "platform/runtime/spawn/run_without_waiting.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/spawn/program_lookup.h"
#include "platform/runtime/spawn/tests/copy_program.h"
#include "platform/runtime/spawn/tests/recorder_output.h"
#include "platform/testing/table_rows.h"
#include "platform/testing/temp_directory.h"

namespace rt {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::RecorderOutput;

// Worked out once, on first use, from the same OwnDirectory that RunWithoutWaiting searches first,
// so the two paths can be compared as text.
const fs::path& Recorder() {
  static const fs::path recorder = fs::path(OwnDirectory()) / "argv_recorder";
  return recorder;
}

// Every test gets its own output file; PATH and the working directory are put back afterwards.
class RunWithoutWaitingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_path_ = std::getenv("PATH");
    saved_directory_ = fs::current_path();
    // This has to precede any start: the child gets a copy of the environment as it is at that
    // moment, and the recorder exits without a record when the variable is unset.
    setenv("ARGV_RECORDER_OUT", out_.c_str(), 1);
  }

  void TearDown() override {
    // TearDown runs before the members are destroyed, so the process has left the temporary
    // directory by the time temp_ goes away.
    fs::current_path(saved_directory_);
    if (saved_path_) {
      setenv("PATH", saved_path_->c_str(), 1);
    } else {
      unsetenv("PATH");
    }
    unsetenv("ARGV_RECORDER_OUT");
  }

  // Runs a recorder and returns what it saw, or nothing (with a failure) when it did not report.
  std::optional<RecorderOutput> RunRecorder(std::string_view command_line) {
    const Result<StartedProgram> started = RunWithoutWaiting(command_line);
    // EXPECT and a separate return are used because the ASSERT macros return nothing and cannot
    // stand in a function with a result.
    EXPECT_TRUE(started.Ok()) << started.Error();
    if (!started.Ok()) {
      return std::nullopt;
    }
    EXPECT_GT(started->pid, 0);
    std::optional<RecorderOutput> output = testing::AwaitRecorderOutput(out_);
    EXPECT_TRUE(output.has_value()) << "no complete record from " << started->path;
    return output;
  }

  test_support::TempDirectory temp_;
  // Declared after temp_ because its initialiser reads temp_, and members are initialised in order
  // of declaration. The file does not exist until a recorder renames its finished record to this
  // name.
  const fs::path out_ = temp_.Path() / "recorded";

 private:
  std::optional<std::string> saved_path_;
  fs::path saved_directory_;
};

struct ArgumentRow {
  const char* name;
  std::string_view command_line;
  std::vector<std::string> arguments;  // after argv[0]
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ArgumentTest : public RunWithoutWaitingTest,
                     public ::testing::WithParamInterface<ArgumentRow> {};

TEST_P(ArgumentTest, ReachesTheProgramAsWritten) {
  const std::optional<RecorderOutput> output = RunRecorder(GetParam().command_line);
  ASSERT_TRUE(output.has_value());
  // The child's argv[0] is the name as the command line gives it, not the full path that was
  // found.
  std::vector<std::string> expected{"argv_recorder"};
  expected.insert(expected.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_THAT(output->arguments, ElementsAreArray(expected));
}

// In the login row the leading blanks are skipped and the blank after the name separates; the one
// in "ADM ,01" stays inside the single argument. In the last row the byte F1 becomes C3 B1 and the
// byte 80 becomes E2 82 AC.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArgumentTest,
    ::testing::Values(ArgumentRow{"NoBlankNoArgument", "argv_recorder", {}},
                      ArgumentRow{"TrailingBlankNoArgument", "argv_recorder ", {}},
                      ArgumentRow{"LoginIsOneArgument",
                                  "  argv_recorder admin,secret,1,ADM ,01",
                                  {"admin,secret,1,ADM ,01"}},
                      ArgumentRow{
                          "ShellMetacharactersStayLiteral",
                          "argv_recorder ; rm -rf / | $(x) `backtick` \"q\" 'q' * > < & \\ ?",
                          {"; rm -rf / | $(x) `backtick` \"q\" 'q' * > < & \\ ?"}},
                      ArgumentRow{"Cp1252ArrivesAsUtf8",
                                  "argv_recorder Mu\xF1oz \x80 5",
                                  {"Mu\xC3\xB1oz \xE2\x82\xAC 5"}}),
    test_support::RowName);

TEST_F(RunWithoutWaitingTest, ProgramBesideTheExecutableIsRunByItsFullPath) {
  const Result<StartedProgram> started = RunWithoutWaiting("argv_recorder x");
  ASSERT_TRUE(started.Ok()) << started.Error();
  EXPECT_EQ(started->path, Recorder().string());
  // Waiting here also keeps the temporary directory in place until the child has written its
  // record.
  EXPECT_TRUE(testing::AwaitRecorderOutput(out_).has_value());
}

TEST_F(RunWithoutWaitingTest, ProgramNameIsConvertedAndFoundOnPath) {
  const fs::path bin = temp_.Path() / "bin";
  // The literal is split because a hexadecimal escape takes every hex digit that follows: in one
  // piece, the "a" of "al" would be read as part of the escape after B1. The command line below is
  // split for the same reason.
  testing::CopyProgram(Recorder(), bin /
                                       "Se\xC3\xB1"
                                       "al.exe");
  setenv("PATH", bin.c_str(), 1);

  const std::optional<RecorderOutput> output = RunRecorder(
      "Se\xF1"
      "al.exe x");

  ASSERT_TRUE(output.has_value());
  EXPECT_THAT(output->arguments, ElementsAre("Se\xC3\xB1"
                                             "al.exe",
                                             "x"));
}

TEST_F(RunWithoutWaitingTest, ChildGetsOnlyTheStandardDescriptors) {
  // Opened without O_CLOEXEC on purpose, so that an ordinary start would hand it on to the child.
  const int leaked = open("/dev/null", O_RDONLY);
  // With one of 0 to 2 closed, open would return that number, and the child would rightly keep it.
  ASSERT_GE(leaked, 3);
  std::vector<int> standard;
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    // The test itself may run with a standard descriptor closed, and the child can only inherit
    // those that are open; with all three open the expected set is 0, 1, 2.
    if (fcntl(descriptor, F_GETFD) != -1) {
      standard.push_back(descriptor);
    }
  }

  const std::optional<RecorderOutput> output = RunRecorder("argv_recorder x");
  close(leaked);

  ASSERT_TRUE(output.has_value());
  EXPECT_THAT(output->descriptors, ::testing::UnorderedElementsAreArray(standard));
}

// Signals 1 to 31 of a set shown as /proc/self/status shows it (signal n is bit n-1). The C
// library keeps its own two real-time signals, 32 and 33, ignored in every child it starts.
std::uint64_t StandardSignals(const std::string& hex_set) {
  // The mask 0x7FFFFFFF keeps bits 0 to 30. A set of 0000000180000000 holds only signals 32 and 33
  // and gives 0, while signal 13 alone, 0x1000, passes unchanged. Text that is not hexadecimal,
  // such as the recorder's "unknown", makes stoull throw and so fails the test.
  return std::stoull(hex_set, nullptr, 16) & ((std::uint64_t{1} << 31) - 1);
}

// Both settings would otherwise reach the child: an ignored signal stays ignored across exec, and
// the new process inherits the mask of the thread that starts it.
TEST_F(RunWithoutWaitingTest, ChildStartsWithNoSignalBlockedOrIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &previous), 0);
  sigset_t user_signal;
  sigemptyset(&user_signal);
  sigaddset(&user_signal, SIGUSR1);
  sigset_t previous_mask;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &user_signal, &previous_mask), 0);

  const std::optional<RecorderOutput> output = RunRecorder("argv_recorder x");
  // Mask and handler are restored before the first assertion on the output, since a failed ASSERT
  // leaves the test at once.
  pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  sigaction(SIGPIPE, &previous, nullptr);

  ASSERT_TRUE(output.has_value());
  EXPECT_EQ(StandardSignals(output->blocked_signals), 0u) << output->blocked_signals;
  EXPECT_EQ(StandardSignals(output->ignored_signals), 0u) << output->ignored_signals;
}

TEST_F(RunWithoutWaitingTest, ChildIsReapedAfterItEnds) {
  const Result<StartedProgram> started = RunWithoutWaiting("argv_recorder x");
  ASSERT_TRUE(started.Ok()) << started.Error();
  ASSERT_TRUE(testing::AwaitRecorderOutput(out_).has_value());

  // A zombie keeps its /proc entry until it is waited for.
  const fs::path entry = "/proc/" + std::to_string(started->pid);
  // The record appears before the recorder exits, so the entry may still be there for a while. The
  // deadline turns a child that is never reaped into a failure instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fs::exists(entry) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(fs::exists(entry)) << "child " << started->pid << " was not reaped";
}

TEST_F(RunWithoutWaitingTest, OneReaperThreadServesEveryChild) {
  // The first start brings up the reaper's thread if it is not running yet, so it must come before
  // the count that the later starts are compared with.
  ASSERT_TRUE(RunWithoutWaiting("argv_recorder first").Ok());
  const auto threads = [] {
    // The directory has one entry for each thread of this process.
    return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator());
  };
  const auto before = threads();
  std::vector<pid_t> children;
  for (int i = 0; i < 8; ++i) {
    const Result<StartedProgram> started = RunWithoutWaiting("argv_recorder x");
    ASSERT_TRUE(started.Ok()) << started.Error();
    children.push_back(started->pid);
  }
  EXPECT_EQ(threads(), before) << "no thread of its own per child";
  // One deadline covers all eight children together, not 20 seconds for each.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (const pid_t child : children) {
    const fs::path entry = "/proc/" + std::to_string(child);
    while (fs::exists(entry) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(fs::exists(entry)) << "child " << child << " was not reaped";
  }
}

TEST_F(RunWithoutWaitingTest, WorkingDirectoryIsNeverSearched) {
  const fs::path work = temp_.Path() / "work";
  testing::CopyProgram(Recorder(), work / "cwd_only_recorder");
  fs::current_path(work);
  // An empty entry, "." and a relative name are the ways a PATH can lead back to the working
  // directory.
  setenv("PATH", ":.:work", 1);

  const Result<StartedProgram> refused = RunWithoutWaiting("cwd_only_recorder x");
  EXPECT_FALSE(refused.Ok());
  EXPECT_THAT(refused.Error(), HasSubstr("\"cwd_only_recorder\""));

  // The same copy named by an absolute PATH entry does run: only the search rules refused it.
  setenv("PATH", work.c_str(), 1);
  EXPECT_TRUE(RunRecorder("cwd_only_recorder x").has_value());
}

TEST_F(RunWithoutWaitingTest, UnknownProgramIsRefusedByName) {
  const Result<StartedProgram> refused = RunWithoutWaiting("NOSUCH.exe admin,secret");
  EXPECT_FALSE(refused.Ok());
  // The whole text is compared, so the test also fails if the argument, which may hold a password,
  // finds its way into the message.
  EXPECT_EQ(refused.Error(),
            "the program \"NOSUCH.exe\" was found neither beside this program nor on PATH");
}

TEST_F(RunWithoutWaitingTest, EmptyCommandLineIsRefused) {
  for (const std::string_view line : {"", "   "}) {
    const Result<StartedProgram> refused = RunWithoutWaiting(line);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "the command line names no program");
  }
}

TEST_F(RunWithoutWaitingTest, ArgumentWithNulIsRefused) {
  const Result<StartedProgram> refused =
      RunWithoutWaiting(std::string_view("argv_recorder a\0b", 17));
  EXPECT_FALSE(refused.Ok());
  EXPECT_THAT(refused.Error(), HasSubstr("NUL"));
}

struct NameRow {
  const char* name;
  std::string_view command_line;
};

class NotABareNameTest : public RunWithoutWaitingTest,
                         public ::testing::WithParamInterface<NameRow> {};

TEST_P(NotABareNameTest, IsRefused) {
  const Result<StartedProgram> refused = RunWithoutWaiting(GetParam().command_line);
  EXPECT_FALSE(refused.Ok());
  EXPECT_THAT(refused.Error(), HasSubstr("is not a bare file name"));
}

// "." and ".." hold no slash but name directories, so they are refused like the names with a path
// in them.
INSTANTIATE_TEST_SUITE_P(Rows, NotABareNameTest,
                         ::testing::Values(NameRow{"Relative", "./argv_recorder x"},
                                           NameRow{"ParentDirectory", "../tests/argv_recorder x"},
                                           NameRow{"Absolute", "/bin/true"},
                                           NameRow{"DotDot", ".. x"}, NameRow{"Dot", ". x"}),
                         test_support::RowName);

}  // namespace
}  // namespace rt
