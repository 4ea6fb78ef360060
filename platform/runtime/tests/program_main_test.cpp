// The runtime's process entry: where a program without a display, or one stopped by an error, ends.
#include "platform/runtime/core/program_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Gives rt::Main a writable, null-terminated argv as a real process entry would have. The messages
// are expected to begin with "some-program", the last part of the path in name_.
class ProgramMainTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("TOBRI_DISPLAY"); }

  char name_[32] = "/usr/bin/some-program";
  char* argv_[2] = {name_, nullptr};
};

TEST_F(ProgramMainTest, AnEscapedErrorIsToldAndEndsTheProgramWithOne) {
  setenv("TOBRI_DISPLAY", "headless", 1);
  ::testing::internal::CaptureStderr();
  const int code =
      rt::Main(1, argv_, [](int, char**) -> int { throw std::runtime_error("broken"); });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "some-program: stopped by an error: broken\n");
}

TEST_F(ProgramMainTest, WithoutADesktopDisplayItSaysHowToRunItAndRunsNothing) {
  unsetenv("TOBRI_DISPLAY");
  // The body would set this flag and return 5, so a code of 0 with the flag still false shows that
  // it was not called.
  bool ran = false;
  ::testing::internal::CaptureStderr();
  const int code = rt::Main(
      1, argv_,
      [&](int, char**) {
        ran = true;
        return 5;
      },
      [](int&, char**) { return std::unique_ptr<rt::DisplayHost>(); });
  // The display factory above returns a null host, which is how it reports that there is no
  // display.
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(said.rfind("some-program: no display to show its windows on:", 0), 0u) << said;
  // The first newline must also be the last character.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
}

TEST_F(ProgramMainTest, TheHeadlessDisplayRunsTheProgramAndGivesItsAnswer) {
  setenv("TOBRI_DISPLAY", "headless", 1);
  // The body's 7 has to come back unchanged as the process's exit code.
  EXPECT_EQ(rt::Main(1, argv_, [](int, char**) { return 7; }), 7);
}

}  // namespace
