/*
 * Runs programs under the headless runtime while a capture collects the trace, then checks the
 * captured text line by line. The fixture's capture is shared by every test, and those that run a
 * program join it before they look at the result, so the lines of its threads are complete by
 * then. The escaping tests start no program: they open the trace, write one event and close it on
 * the test's own thread, then compare the single line that results.
 */
#include "platform/runtime/core/trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>

#include "platform/runtime/core/run_command.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/tests/test_windows.h"
#include "platform/testing/table_rows.h"
#include "platform/testing/trace_capture.h"

namespace rt {
namespace {

using test_support::PrintTo;

class TraceTest : public ::testing::Test {
 protected:
  test_support::TraceCapture trace_;
};

// The program body is thread 1 and the child it starts is thread 2. Each pattern is searched for
// on its own, so the test does not fix the order in which the lines of the two threads mix. In
// each pattern the leading number is the time and the next one is the thread that wrote the line.
TEST_F(TraceTest, WritesOneLinePerRuntimeEventWithTimeAndThread) {
  HeadlessProgram program([] {
    const ThreadNumber child = Start(
        "Test:Child",
        [] {
          Window window(testing::FrameWindow(), "Test:Child");
          window.Open();
          Notify(1, 1, 0);
          window.Close();
        },
        25000);
    // The child runs no event loop, so nothing here depends on the event being taken; only the
    // sender's trace line is checked.
    Post(99999, 0, child);
    // The expected line ends right after the program name, so an argument that was traced too
    // would break the match as well as the search for "secret".
    RunCommand("no-such-program secret,password");
    return 0;
  });
  program.Join();
  const std::string trace = trace_.Text();
  for (const char* expected : {R"(\d+ 1 thread start 2 Test:Child 25000\n)",
                               R"(\d+ 2 window open Test:Child\n)", R"(\d+ 2 notify 1 0 -> 1\n)",
                               R"(\d+ 2 window close Test:Child\n)", R"(\d+ 2 thread end 2\n)",
                               R"(\d+ 1 post 99999 0 -> 2\n)", R"(\d+ 1 run no-such-program\n)"}) {
    EXPECT_TRUE(std::regex_search(trace, std::regex(expected))) << expected << "\n" << trace;
  }
  EXPECT_EQ(trace.find("secret"), std::string::npos) << "a program's argument is never traced";
}

TEST_F(TraceTest, WithoutTheVariableNothingIsWritten) {
  // The variable must be gone before the program is made, because the program's threads are what
  // would start the trace.
  unsetenv("TOBRI_TRACE");
  HeadlessProgram program([] {
    // A thread number above 0 becomes exit code 0, so the check on Join also shows that the child
    // really started and the missing trace is not due to an idle program.
    return Start(
               "Test:Quiet", [] {}, 25000) > 0
               ? 0
               : 1;
  });
  EXPECT_EQ(program.Join(), 0);
  EXPECT_FALSE(std::filesystem::exists(trace_.File()));
}

struct EscapeCase {
  const char* name;
  // This is a std::string and not a C string so that a value can hold a NUL: the "NulInside" row
  // gives its length, 3, explicitly.
  std::string value;
  std::string written;
};

class TraceEscapeTest : public TraceTest, public ::testing::WithParamInterface<EscapeCase> {};

// A value is written between two plain words, so that the test sees both where it starts and that
// nothing of it spills onto a line of its own.
TEST_P(TraceEscapeTest, WritesEachEventOnOneLine) {
  trace::Open();
  trace::Write("security LEERSCC", std::string_view(GetParam().value), "-> S");
  trace::Close();
  const std::string trace = trace_.Text();
  // The one newline is the end of the event itself; a raw newline from the value would make the
  // count 2.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 1) << trace;
  const std::string words = "security LEERSCC " + GetParam().written + " -> S\n";
  // This guards the subtraction below, which is unsigned and would wrap if the trace were shorter
  // than the expected words.
  ASSERT_GT(trace.size(), words.size()) << trace;
  const std::size_t words_start = trace.size() - words.size();
  EXPECT_EQ(trace.substr(words_start), words);
  // What stands before the words must be just a time and thread 0, the number expected for a
  // thread that no program started.
  EXPECT_TRUE(std::regex_match(trace.substr(0, words_start), std::regex(R"(\d+ 0 )"))) << trace;
}

// Backslashes are doubled so that the written form stays unambiguous: a newline becomes \n, while
// a backslash followed by n becomes \\n. Without escaping, the "Newline" row would read as a
// second event of thread 1. Some literals are split in two because a hex escape takes every hex
// digit after it, so "\x7Fb" would be one escape and not two characters.
INSTANTIATE_TEST_SUITE_P(
    Values, TraceEscapeTest,
    ::testing::Values(EscapeCase{"PlainWordUnchanged", "NOMINA", "NOMINA"},
                      EscapeCase{"BlanksAndPunctuationUnchanged", "Tobri:TreeApp 01,ADM",
                                 "Tobri:TreeApp 01,ADM"},
                      EscapeCase{"Cp1252TextUnchanged",
                                 "Compa\xF1\xED"
                                 "a \x80\x81\xFF",
                                 "Compa\xF1\xED"
                                 "a \x80\x81\xFF"},
                      EscapeCase{"Newline", "01\n12 1 login accepted", "01\\n12 1 login accepted"},
                      EscapeCase{"CarriageReturn", "01\r", "01\\r"},
                      EscapeCase{"Tab", "a\tb", "a\\tb"},
                      EscapeCase{"NulInside", std::string("a\0b", 3), "a\\x00b"},
                      EscapeCase{"Del",
                                 "a\x7F"
                                 "b",
                                 "a\\x7fb"},
                      EscapeCase{"OtherControlBytes", "\x01\x1B[2J\x1F", "\\x01\\x1b[2J\\x1f"},
                      EscapeCase{"Backslash", "C:\\TOBRI", "C:\\\\TOBRI"},
                      EscapeCase{"BackslashThenN", "a\\n", "a\\\\n"}),
    test_support::RowName);

}  // namespace
}  // namespace rt
