// The real program, run as a process on the headless display, survives whatever it is started with:
// it ends with 0, initialises and kills the suite's libraries in order, and leaves the drag setting
// as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/table_rows.h"
#include "tobri/tests/child_program.h"
#include "tobri/tests/program_fixture.h"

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

std::vector<std::string> SevenArguments() {
  std::vector<std::string> arguments = kAdmin;
  arguments.push_back("extra");
  return arguments;
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, EndsWithZeroInItsNormalOrder) {
  const BadInput& row = GetParam();
  ProgramFixture fixture;
  if (row.store == Store::Demo) fixture.MakeStore();
  if (row.store == Store::NotADatabase) std::ofstream(fixture.StoreFile()) << "not a database";
  if (row.store == Store::None) fs::remove(fixture.Directory() / "TOBRI.INI");

  ChildProgram program(fixture.Directory(), row.arguments, kHeadless);
  if (row.opens) {
    ASSERT_TRUE(program.WaitUntil([&] { return fixture.Traced("window open Tobri:TreeApp"); }));
    program.Signal(SIGTERM);
  }
  ASSERT_NO_FATAL_FAILURE(EndedWithZero(program.Wait()));

  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "init "), LibraryLines("init"));
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back(), "exit 0");
  EXPECT_EQ(fixture.DragSettingNow(), 1);
  EXPECT_EQ(Matching(words, "window open Tobri:Frame").size(), row.opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadInput{"NoArgument", {}}, BadInput{"SevenArguments", SevenArguments(), Store::Demo, true},
        BadInput{"TenThousandCharacters", Long()},
        BadInput{"InvalidUtf8", {"\xFF\xFE", "\xC0\xAF", "1", "\x80", "\xED\xA0\x80", "NOMINA"}},
        BadInput{"ControlAndShellCharacters",
                 {"ad\nmin;rm -rf /", "$(id)`x`", "1", "\t|&", "01 > /tmp/x", "NOMINA\x01\x7F"}},
        BadInput{"EmptyWorkingDirectory", kAdmin, Store::None},
        BadInput{"StoreIsNotADatabase", kAdmin, Store::NotADatabase}),
    test_support::RowName);

}  // namespace
}  // namespace tobri::testing
