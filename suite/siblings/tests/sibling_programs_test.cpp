// The three sibling programs as the menu runs them: one argument with the login.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/table_rows.h"
#include "suite/siblings/tests/child_run.h"

namespace siblings {
namespace {

using test_support::PrintTo;

using testing::ChildResult;
using testing::RunChild;

// Distinct enough not to turn up by chance in a program's output, which the searches for it below
// rely on.
constexpr const char* kPassword = "s3creto";

// Counts line ends, so a result of 1 means that the line was also terminated.
std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One sibling program: the path of its built executable, which the build supplies as a macro, and
// the name and subject its output must show.
struct Program {
  const char* row;
  const char* path;
  const char* name;
  const char* subject;
};

class SiblingProgramTest : public ::testing::TestWithParam<Program> {};

// Runs the real executable, so the name and subject compiled into it are checked as well. The
// group is sent as "USR   " and expected as "USR" in quotes, which shows that the trailing blanks
// were dropped.
TEST_P(SiblingProgramTest, SaysWhomItWasStartedForWithoutThePassword) {
  const Program& program = GetParam();
  const ChildResult result =
      RunChild(program.path, {std::string("clerk,") + kPassword + ",1,USR   ,01"});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Lines(result.out), 1u) << result.out;
  // The values are searched for one by one, with their quotes, so the order and the wording
  // between them may change without failing the test.
  for (const std::string& expected :
       {std::string(program.name), std::string(program.subject), std::string("\"clerk\""),
        std::string("grupo \"USR\""), std::string("compania \"01\""), std::string("paso \"1\"")}) {
    EXPECT_NE(result.out.find(expected), std::string::npos) << expected << " in " << result.out;
  }
  EXPECT_EQ(result.out.find(kPassword), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    EverySibling, SiblingProgramTest,
    ::testing::Values(Program{"Drav", TOBRI_DRAV_PROGRAM, "DRAV.exe", "Prestamos"},
                      Program{"Peko", TOBRI_PEKO_PROGRAM, "PEKO.exe", "Auxilios"},
                      Program{"Zu", TOBRI_ZU_PROGRAM, "ZU.exe", "Capacitacion"}),
    [](const ::testing::TestParamInfo<Program>& test) { return test.param.row; });

// An argument list that the program must refuse; the program's own name is not part of it, as
// RunChild adds that.
struct BadArguments {
  const char* row;
  std::vector<std::string> arguments;
};

// Prints the row's name, so a failure report does not spell out the arguments.
void PrintTo(const BadArguments& row, std::ostream* out) { *out << row.row; }

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

// Each bad list must leave standard output empty and give one line on standard error. One program
// is enough here, because the refusals come from RunSibling, which the siblings share.
TEST_P(BadArgumentsTest, EndWithExitCodeTwoAndOneLineOnStandardError) {
  const ChildResult result = RunChild(TOBRI_DRAV_PROGRAM, GetParam().arguments);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(Lines(result.err), 1u) << result.err;
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(result.err.rfind("DRAV.exe: ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.find(kPassword), std::string::npos) << result.err;
}

// "None", "Two" and "SevenSeparateArguments" fail on the number of arguments; the other rows pass
// one argument and fail in ReadLogin. "Empty" is one argument of length zero, not a missing one.
// The ten thousand letters hold no comma and so count as a single field. In the last row the
// literal is split so that the "1" is not read as part of the \x07 escape.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgumentsTest,
    ::testing::Values(BadArguments{"None", {}},
                      BadArguments{"Two", {std::string("admin,") + kPassword, "1,ADM,01"}},
                      BadArguments{"SevenSeparateArguments",
                                   {"admin", kPassword, "1", "ADM", "01", "NOMINA", "x"}},
                      BadArguments{"Empty", {""}},
                      BadArguments{"CutInThePassword", {std::string("admin,") + kPassword}},
                      BadArguments{"TenThousandCharacters", {std::string(10000, 'a')}},
                      BadArguments{"InvalidUtf8", {"admin,\xFF\xFE,1,ADM,01"}},
                      BadArguments{"ControlCharacter",
                                   {"admin,pw,1,ADM,0\x07"
                                    "1"}}),
    [](const ::testing::TestParamInfo<BadArguments>& test) { return test.param.row; });

}  // namespace
}  // namespace siblings
