/*
 * Checks the drag-full-windows setting against real files. The fixture points XDG_CONFIG_HOME at a
 * fresh temporary directory; a test writes desktop.ini there, calls SystemParametersInfoA and
 * compares the answer, the stored value or the file's text. A table covers reading, and single
 * tests cover writing, the flags, the fallback to HOME and refused calls. The code under test
 * looks up the environment and the file at each call, so a change made within a test takes effect
 * at once.
 */
#include "platform/winapi/system_parameters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/testing/table_rows.h"
#include "platform/testing/temp_directory.h"

namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

class DesktopSettingTest : public ::testing::Test {
 protected:
  // The path must be absolute, since ConfigFolder passes over a relative one. The environment
  // belongs to the whole process, so these tests cannot run side by side in threads.
  void SetUp() override { setenv("XDG_CONFIG_HOME", home_.c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  fs::path File() const { return home_ / "tobri" / "desktop.ini"; }
  void Write(const std::string& text) const {
    fs::create_directories(File().parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the call under test reads it.
    std::ofstream(File()) << text;
  }
  std::string Read() const {
    std::stringstream text;
    text << std::ifstream(File()).rdbuf();
    return text.str();
  }
  test_support::TempDirectory temp_;
  // Initialised from temp_, which must therefore stay declared before it.
  const fs::path home_ = temp_.Path();
};

struct GetCase {
  const char* name;
  const char* file;  // nullptr: no file at all
  BOOL answer;
  // What the caller's int holds after the call; 7 means that it was left untouched.
  int value;
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class DragGetTest : public DesktopSettingTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(DragGetTest, ReadsTheSettingOrFailsLeavingTheValue) {
  const GetCase& row = GetParam();
  if (row.file != nullptr) Write(row.file);
  // Neither 0 nor 1, so a value the call did not store can be told apart.
  int value = 7;
  EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0), row.answer);
  EXPECT_EQ(value, row.value);
}

// No Linux process number reaches 999999999, while process 1 runs as long as the system does. The
// record "1 0" names a start time that process 1 does not have, so its owner counts as ended and
// the setting reads 1; the record "1" alone asks just whether the process exists, so the setting
// stays 0.
INSTANTIATE_TEST_SUITE_P(
    Files, DragGetTest,
    ::testing::Values(GetCase{"On", "[Desktop]\nDragFullWindows=1\n", 1, 1},
                      GetCase{"Off", "[Desktop]\r\nDragFullWindows = 0\r\n", 1, 0},
                      GetCase{"MissingIsTheDesktopsDefault", nullptr, 1, 1},
                      GetCase{"NoKeyIsTheDesktopsDefault", "[Desktop]\nWallpaper=x\n", 1, 1},
                      GetCase{"LeftOffByAnEndedProcess",
                              "DragFullWindows=0\nSwitchedOffBy=999999999 1\n", 1, 1},
                      GetCase{"LeftOffByAProcessOfTheSameNumberStartedLater",
                              "DragFullWindows=0\nSwitchedOffBy=1 0\n", 1, 1},
                      GetCase{"OffWithoutARecord", "DragFullWindows=0\n", 1, 0},
                      GetCase{"LeftOffByARunningProcessKnownByNumberOnly",
                              "DragFullWindows=0\nSwitchedOffBy=1\n", 1, 0},
                      GetCase{"LeftOffByAnEndedProcessKnownByNumberOnly",
                              "DragFullWindows=0\nSwitchedOffBy=999999999\n", 1, 1},
                      GetCase{"NotANumber", "DragFullWindows=yes\n", 0, 7}),
    test_support::RowName);

TEST_F(DesktopSettingTest, FlagsThreeWriteTheProfileKeepingTheOtherLines) {
  Write("[Desktop]\nWallpaper=fondo.jpg\nDragFullWindows=1\n");
  // Passed as pvParam, which setting ignores: the new state is uiParam. The later call passes the
  // same zero with uiParam 1 and switches the setting on.
  int zero = 0;
  EXPECT_EQ(
      SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE),
      1);
  const std::string written = Read();
  const std::string record = "SwitchedOffBy=" + std::to_string(getpid()) + " ";
  // rfind with position 0 tests for a prefix. The start time after the process number differs from
  // run to run, so the comparison ends at the blank before it.
  EXPECT_EQ(written.rfind("[Desktop]\nWallpaper=fondo.jpg\nDragFullWindows=0\n" + record, 0), 0u)
      << written;
  int value = 7;
  EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0), 1);
  EXPECT_EQ(value, 0) << "this process, which switched it off, still runs";
  EXPECT_FALSE(winapi::DragFullWindows());

  // Switching on also removes the SwitchedOffBy line, which the exact comparison below shows.
  EXPECT_EQ(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 1, &zero, SPIF_UPDATEINIFILE), 1);
  EXPECT_EQ(Read(), "[Desktop]\nWallpaper=fondo.jpg\nDragFullWindows=1\n");
}

TEST_F(DesktopSettingTest, WithoutTheProfileFlagNothingIsWritten) {
  Write("DragFullWindows=1\n");
  int zero = 0;
  // The call still succeeds: without SPIF_UPDATEINIFILE it writes to the trace and leaves the file
  // alone.
  EXPECT_EQ(SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, &zero, SPIF_SENDCHANGE), 1);
  EXPECT_EQ(Read(), "DragFullWindows=1\n");
}

TEST_F(DesktopSettingTest, TheHomeFolderServesWhenNoConfigFolderIsSet) {
  unsetenv("XDG_CONFIG_HOME");
  const char* old_home = std::getenv("HOME");
  // A copy, because the setenv below may invalidate the pointer that getenv gave.
  const std::string saved = old_home == nullptr ? "" : old_home;
  setenv("HOME", home_.c_str(), 1);
  fs::create_directories(home_ / ".config" / "tobri");
  std::ofstream(home_ / ".config" / "tobri" / "desktop.ini") << "DragFullWindows=1\n";
  int value = 0;
  EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0), 1);
  EXPECT_EQ(value, 1);
  setenv("HOME", saved.c_str(), 1);
}

TEST_F(DesktopSettingTest, OtherActionsFail) {
  int value = 0;
  EXPECT_EQ(SystemParametersInfoA(0x1234, 0, &value, 0), 0);
  // A null target is refused before the file is read.
  EXPECT_EQ(SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, nullptr, 0), 0);
}

}  // namespace
