/*
 * Checks FindProgram against real files in a temporary directory, and OwnDirectory against the
 * test binary itself. The lookup tests place files of the same name in several directories with
 * different modes, so that the returned path tells which directory won.
 */
#include "platform/runtime/spawn/program_lookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/temp_directory.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory tree; a directory named through Dir exists only once something
// is created in it.
class FindProgramTest : public ::testing::Test {
 protected:
  // A shell script will do: only the file's kind and mode matter to the lookup.
  fs::path PlaceFile(const fs::path& directory, fs::perms mode) {
    fs::create_directories(directory);
    const fs::path file = directory / "PEKO.exe";
    std::ofstream(file) << "#!/bin/sh\n";
    // Replaces the whole mode, so the process's umask has no say in whether the file is
    // executable.
    fs::permissions(file, mode);
    return file;
  }

  fs::path Dir(const char* name) const { return temp_.Path() / name; }

  test_support::TempDirectory temp_;
};

constexpr fs::perms kExecutable = fs::perms::owner_all;
constexpr fs::perms kNotExecutable = fs::perms::owner_read | fs::perms::owner_write;

TEST_F(FindProgramTest, BesideTheExecutableComesBeforePath) {
  const fs::path beside = PlaceFile(Dir("own"), kExecutable);
  PlaceFile(Dir("bin"), kExecutable);

  const Result<std::string> found =
      FindProgram("PEKO.exe", Dir("own").string(), Dir("bin").string());

  ASSERT_TRUE(found.Ok()) << found.Error();
  EXPECT_EQ(found.Value(), beside.string());
}

TEST_F(FindProgramTest, PathIsSearchedInOrderPastWhatCannotRun) {
  // A directory with the program's name has execute permission as well, so only the file-kind
  // check passes over it.
  fs::create_directories(Dir("dir") / "PEKO.exe");
  PlaceFile(Dir("plain"), kNotExecutable);
  const fs::path wanted = PlaceFile(Dir("first"), kExecutable);
  PlaceFile(Dir("second"), kExecutable);
  // The own directory and "missing" are never created; the search must pass three useless entries
  // and stop at "first", before "second".
  const std::string search_path = Dir("missing").string() + ":" + Dir("dir").string() + ":" +
                                  Dir("plain").string() + ":" + Dir("first").string() + ":" +
                                  Dir("second").string();

  const Result<std::string> found = FindProgram("PEKO.exe", Dir("own").string(), search_path);

  ASSERT_TRUE(found.Ok()) << found.Error();
  EXPECT_EQ(found.Value(), wanted.string());
}

TEST_F(FindProgramTest, NothingRunnableIsAnErrorNamingTheProgram) {
  PlaceFile(Dir("plain"), kNotExecutable);

  const Result<std::string> found =
      FindProgram("PEKO.exe", Dir("own").string(), Dir("plain").string());

  EXPECT_FALSE(found.Ok());
  EXPECT_THAT(found.Error(), ::testing::HasSubstr("\"PEKO.exe\""));
}

TEST(OwnDirectory, HoldsTheRunningTestBinary) {
  // Relies on the test binary being called spawn_tests.
  EXPECT_TRUE(fs::is_regular_file(fs::path(OwnDirectory()) / "spawn_tests"));
}

}  // namespace
}  // namespace rt
