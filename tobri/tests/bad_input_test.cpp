// The real program, run as a process on the headless display, survives whatever it is started with:
// it ends with 0, initialises and kills the suite's libraries in order, and leaves the drag setting as
// it found it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testing/table_rows.h"
#include "tobri/tests/program_fixture.h"

extern char** environ;

namespace tobri::testing {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

// Demo calls the fixture's MakeStore, None removes TOBRI.INI, and NotADatabase puts plain text
// where security.db is expected.
enum class Store { Demo, None, NotADatabase };

struct BadInput {
  const char* name;
  std::vector<std::string> arguments;
  Store store = Store::Demo;
  // An accepted login opens the frame, which then waits for its user: the test asks it to close.
  bool opens = false;
};

// Six arguments, as many as a full login has, of 10000 characters each: 60000 characters on one
// command line.
std::vector<std::string> Long() { return std::vector<std::string>(6, std::string(10000, 'a')); }

class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  // Runs the program in the fixture's directory; answers its exit status.
  int Run(const ProgramFixture& fixture, const BadInput& row) {
    std::vector<std::string> texts = {TOBRI_BINARY};
    texts.insert(texts.end(), row.arguments.begin(), row.arguments.end());
    // These pointers refer to the strings inside texts, so texts must be complete before the loop
    // and stay alive until the spawn. The closing nullptr marks the end of argv.
    std::vector<char*> argv;
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // The child receives environ as it stands at the spawn, so the variable is set before it and
    // removed afterwards from the test process.
    setenv("TOBRI_DISPLAY", "headless", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, fixture.Directory().c_str());
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, TOBRI_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("TOBRI_DISPLAY");
    // Both -1 here and -2 below have nonzero low seven bits, so WIFEXITED is false for them and
    // the test's first assertion fails instead of reading an exit code.
    if (failed != 0) return -1;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool asked_to_close = false;
    int status = 0;
    // With WNOHANG, waitpid answers 0 while the child still runs. Once it has ended, the call
    // collects it and fills status.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        // This blocking wait collects the killed child, so no zombie is left behind.
        waitpid(pid, &status, 0);
        return -2;
      }
      // SIGTERM waits until the trace shows the TreeApp window open, so the program is closed from
      // its running state and not during start-up. The flag keeps it to one signal.
      if (row.opens && !asked_to_close && !Matching(fixture.TraceWords(), "window open Tobri:TreeApp").empty()) {
        kill(pid, SIGTERM);
        asked_to_close = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
  }
};

TEST_P(BadInputTest, EndsWithZeroInItsNormalOrder) {
  const BadInput& row = GetParam();
  ProgramFixture fixture;
  if (row.store == Store::Demo) fixture.MakeStore();
  if (row.store == Store::NotADatabase) std::ofstream(fixture.Directory() / "security.db") << "not a database";
  if (row.store == Store::None) fs::remove(fixture.Directory() / "TOBRI.INI");

  const int status = Run(fixture, row);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const auto words = fixture.TraceWords();
  // The same list serves both directions: libraries are expected to be killed in the order they
  // were initialised, not in reverse. Comparing whole vectors also catches a missing or repeated
  // entry.
  const std::vector<std::string> libraries = {"QX55", "LOSK", "KEV55", "WEM",  "NAVRO",
                                              "BOSA", "GORT", "FENI",  "HULD", "JORVA"};
  std::vector<std::string> inits, kills;
  for (const auto& library : libraries) {
    inits.push_back("init " + library);
    kills.push_back("kill " + library);
  }
  EXPECT_EQ(Matching(words, "init "), inits);
  EXPECT_EQ(Matching(words, "kill "), kills);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back(), "exit 0");
  EXPECT_EQ(fixture.DragSettingNow(), 1);
  // A row that doesn't open must leave no Frame line in the trace, which shows that its login went
  // no further.
  EXPECT_EQ(Matching(words, "window open Tobri:Frame").size(), row.opens ? 1u : 0u);
}

// Only the seven-argument row sets opens: its first six values are a demo login and the extra one
// must not prevent it. The last two rows use those same six values without a usable store, so
// there the store alone makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInput{"NoArgument", {}},
        BadInput{"SevenArguments", {"admin", "admin", "1", "ADM", "01", "NOMINA", "extra"}, Store::Demo, true},
        BadInput{"TenThousandCharacters", Long()},
        BadInput{"InvalidUtf8", {"\xFF\xFE", "\xC0\xAF", "1", "\x80", "\xED\xA0\x80", "NOMINA"}},
        BadInput{"ControlAndShellCharacters",
                 {"ad\nmin;rm -rf /", "$(id)`x`", "1", "\t|&", "01 > /tmp/x", "NOMINA\x01\x7F"}},
        BadInput{"EmptyWorkingDirectory", {"admin", "admin", "1", "ADM", "01", "NOMINA"}, Store::None},
        BadInput{"StoreIsNotADatabase", {"admin", "admin", "1", "ADM", "01", "NOMINA"}, Store::NotADatabase}),
    test_support::RowName);

}  // namespace
}  // namespace tobri::testing
