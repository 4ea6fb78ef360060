#include "platform/runtime/core/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/runtime/core/run_command.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/tests/test_windows.h"

namespace rt {
namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "trace-" + std::to_string(getpid()) + ".txt";
    std::remove(path_.c_str());
    setenv("TOBRI_TRACE", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TOBRI_TRACE");
    std::remove(path_.c_str());
  }
  std::string Read() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path_;
};

TEST_F(TraceTest, WritesOneLinePerRuntimeEventWithTimeAndThread) {
  HeadlessProgram program([] {
    const ThreadNumber child = Start("Test:Child", [] {
      Window window(testing::FrameWindow(), "Test:Child");
      window.Open();
      Notify(1, 1, 0);
      window.Close();
    }, 25000);
    Post(99999, 0, child);
    RunCommand("no-such-program secret,password");
    return 0;
  });
  program.Join();
  const std::string trace = Read();
  for (const char* expected :
       {R"(\d+ 1 thread start 2 Test:Child 25000\n)", R"(\d+ 2 window open Test:Child\n)",
        R"(\d+ 2 notify 1 0 -> 1\n)", R"(\d+ 2 window close Test:Child\n)", R"(\d+ 2 thread end 2\n)",
        R"(\d+ 1 post 99999 0 -> 2\n)", R"(\d+ 1 run no-such-program\n)"}) {
    EXPECT_TRUE(std::regex_search(trace, std::regex(expected))) << expected << "\n" << trace;
  }
  EXPECT_EQ(trace.find("secret"), std::string::npos) << "a program's argument is never traced";
}

TEST_F(TraceTest, WithoutTheVariableNothingIsWritten) {
  unsetenv("TOBRI_TRACE");
  HeadlessProgram program([] { return Start("Test:Quiet", [] {}, 25000) > 0 ? 0 : 1; });
  EXPECT_EQ(program.Join(), 0);
  EXPECT_FALSE(std::ifstream(path_).good());
}

}  // namespace
}  // namespace rt
