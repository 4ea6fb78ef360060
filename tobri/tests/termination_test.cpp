// How the real program ends when it is asked to by a signal, killed, started without a display, or
// stopped by an error: always in its shutdown order where it can, and never leaving the desktop's
// drag setting off for the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "tobri/shell/program_entry.h"
#include "tobri/shell/services.h"
#include "tobri/tests/argument_pointers.h"
#include "tobri/tests/child_program.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

// Runs the program as a child process, once for each signal number, and judges its end by the
// trace and the drag setting found through the fixture.
class SignalTest : public ::testing::TestWithParam<int> {};

TEST_P(SignalTest, ClosesTheProgramInItsShutdownOrder) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ChildProgram program(fixture.Directory(), kAdmin, kHeadless);
  // The signal has to meet a program that is fully up; sent earlier, it would test the startup
  // instead.
  ASSERT_TRUE(program.WaitUntil([&] { return fixture.Traced("window open Tobri:TreeApp"); }));
  program.Signal(GetParam());
  // A zero exit means the program handled the signal and ended by itself; the signal's default
  // action would have ended the process without an exit code.
  ASSERT_NO_FATAL_FAILURE(EndedWithZero(program.Wait()));
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  EXPECT_EQ(words.back(), "exit 0");
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& row) {
                           // sigabbrev_np gives the name without its SIG, so SIGTERM's test ends
                           // in TERM. It answers null for an unknown number, so the list above
                           // must hold real signals.
                           return std::string(sigabbrev_np(row.param));
                         });

// The second signal may cut the shutdown short, so neither the kill lines nor the last trace line
// is checked. Two pending signals of one number can also arrive as one; the exit code and the
// setting must come out the same either way.
TEST(Termination, ASecondSignalEndsTheProgramAtOnceWithTheDragSettingRestored) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ChildProgram program(fixture.Directory(), kAdmin, kHeadless);
  ASSERT_TRUE(program.WaitUntil([&] { return fixture.Traced("window open Tobri:TreeApp"); }));
  // Shows that the program has switched the setting off, so that there is something to restore.
  EXPECT_EQ(fixture.DragSettingNow(), 0);
  program.Signal(SIGTERM);
  program.Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(EndedWithZero(program.Wait()));
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

// A program that finds the setting off normally leaves it off, as DragSettingTest's Off row
// expects. Here the off is a killed program's leftover, so the next run has to tell the two apart
// and end with it on.
TEST(Termination, ASettingLeftOffByAKilledProgramIsOnAgainForTheNextStart) {
  ProgramFixture fixture;
  fixture.MakeStore();
  {
    ChildProgram killed(fixture.Directory(), kAdmin, kHeadless);
    ASSERT_TRUE(killed.WaitUntil([&] { return fixture.Traced("window open Tobri:TreeApp"); }));
    // SIGKILL cannot be caught, so no shutdown code runs and the setting stays at 0.
    killed.Signal(SIGKILL);
    // Just that the child has ended matters here; its status is not a normal exit.
    ASSERT_TRUE(killed.Wait().has_value());
  }
  EXPECT_EQ(fixture.DragSettingNow(), 0);

  fixture.Start(kAdmin);
  fixture.Window("Tobri:TreeApp");
  EXPECT_EQ(fixture.DragSettingNow(), 0);
  EXPECT_EQ(fixture.Finish(), 0);
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

#if TOBRI_TESTS_WITH_QT
TEST(Termination, ASignalClosesAMessageBoxOnTheDesktopDisplayAndThenTheProgram) {
  ProgramFixture fixture;
  fixture.MakeStore();
  // Qt's offscreen platform needs no screen, and without TOBRI_DISPLAY the program is not sent to
  // its headless display. The wrong password brings up the box that the signal has to find open.
  ChildProgram program(fixture.Directory(), Login("admin", "wrong"),
                       {{"QT_QPA_PLATFORM", "offscreen"}, {"TOBRI_DISPLAY", std::nullopt}});
  ASSERT_TRUE(program.WaitUntil([&] { return fixture.Traced("message"); }))
      << program.StandardError();
  program.Signal(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(EndedWithZero(program.Wait()));
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  EXPECT_EQ(words.back(), "exit 0");
}
#endif

TEST(Termination, WithoutAnyDisplayTheProgramSaysHowToRunItAndRunsNothing) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ChildProgram program(fixture.Directory(), kAdmin,
                       {{"TOBRI_DISPLAY", std::nullopt},
                        {"DISPLAY", std::nullopt},
                        {"WAYLAND_DISPLAY", std::nullopt},
                        {"QT_QPA_PLATFORM", std::nullopt}});
  // Having no display is still an exit with zero; the explanation on standard error is the sign of
  // it.
  ASSERT_NO_FATAL_FAILURE(EndedWithZero(program.Wait()));
  const std::string said = program.StandardError();
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("TOBRI_DISPLAY=headless"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  EXPECT_FALSE(fixture.Traced("init ")) << "nothing of the program runs";
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

// The program entry's whole sequence, on the headless display, around `frame` in place of the
// frame procedure; answers its exit code.
int RunAroundFrame(const std::function<void()>& frame) {
  // The program's name goes in front as argv[0]. The texts must be complete before the pointers
  // are taken, since a later insertion could move them, and must live until Join.
  std::vector<std::string> texts = kAdmin;
  texts.insert(texts.begin(), "tobri");
  std::vector<char*> argv = PointersTo(texts);
  // Stays -1 if RunProgram never returns a code, which no expected exit code here equals.
  int code = -1;
  rt::HeadlessProgram program(
      [&] { return code = RunProgram(static_cast<int>(texts.size()), argv.data(), frame); });
  // The lambda writes code by reference, so it may be read only after the join.
  program.Join();
  return code;
}

TEST(Termination, AnErrorInTheFrameIsToldAndTheShutdownStillRuns) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ::testing::internal::CaptureStderr();
  // The exception must be stopped inside RunProgram: it becomes exit code 1, a line on standard
  // error and one in the trace, and the end-of-run and the kills follow as usual.
  const int code = RunAroundFrame([] { throw std::runtime_error("the frame broke"); });
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("tobri: the frame failed: the frame broke"), std::string::npos) << said;
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "error the frame the frame broke").size(), 1u);
  EXPECT_EQ(Matching(words, "ini end-of-run").size(), 1u);
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  EXPECT_EQ(words.back(), "exit 1");
  EXPECT_EQ(fixture.DragSettingNow(), 1);
}

// A folder now stands where the INI file was read, so that nothing can be renamed over it.
TEST(Termination, AnIniFileThatCannotBeWrittenAtTheEndIsTracedWithItsReason) {
  ProgramFixture fixture;
  fixture.MakeStore();
  const std::filesystem::path ini = fixture.Directory() / "TOBRI.INI";
  const int code = RunAroundFrame([&ini] {
    // Changes an entry so that the end-of-run has something to write. The assertion returns from
    // this lambda only, not from the test.
    ASSERT_TRUE(Ini().Update("Login", "User", "ana").Ok());
    std::filesystem::remove(ini);
    std::filesystem::create_directory(ini);
  });
  // Unlike an error in the frame, a failed write of the INI file leaves the exit code at 0; the
  // trace is where it shows.
  EXPECT_EQ(code, 0);
  const auto words = fixture.TraceWords();
  const auto failed = Matching(words, "ini end-of-run failed: cannot write ");
  ASSERT_EQ(failed.size(), 1u) << "no trace of the failed end-of-run";
  EXPECT_NE(failed.front().find("TOBRI.INI: cannot replace it: "), std::string::npos)
      << failed.front();
  EXPECT_EQ(Matching(words, "kill "), LibraryLines("kill"));
  EXPECT_EQ(words.back(), "exit 0");
  EXPECT_TRUE(std::filesystem::is_directory(ini)) << "the end-of-run left it as it was";
}

}  // namespace
}  // namespace tobri::testing
