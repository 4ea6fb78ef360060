// Init and Kill of the eight libraries: each says so in the trace, once; a Kill without an Init, or a
// second Kill, leaves no trace and does no harm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"
#include "platform/runtime/core/trace.h"
#include "suite/modules/tests/all_libraries.h"

namespace modules {
namespace {

using testing::LibraryEntry;

class SuiteLibraryTest : public ::testing::TestWithParam<LibraryEntry> {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "suite-trace-" + std::to_string(getpid()) + ".txt";
    std::remove(path_.c_str());
    setenv("TOBRI_TRACE", path_.c_str(), 1);
    rt::trace::Open();
  }
  void TearDown() override {
    rt::trace::Close();
    unsetenv("TOBRI_TRACE");
    std::remove(path_.c_str());
  }

  // The trace's lines without their time and thread words.
  std::vector<std::string> TraceWords() {
    rt::trace::Close();
    std::vector<std::string> lines;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
      const auto after_time = line.find(' ');
      const auto after_thread = line.find(' ', after_time + 1);
      lines.push_back(after_thread == std::string::npos ? line : line.substr(after_thread + 1));
    }
    return lines;
  }

  std::string path_;
  classlib::ErrorClass errors_;
  classlib::INIClass ini_;
};

TEST_P(SuiteLibraryTest, TracesOneInitAndOneKill) {
  const LibraryEntry& library = GetParam();
  library.kill();
  library.init(errors_, ini_);
  library.kill();
  library.kill();
  const std::string name = library.name;
  EXPECT_EQ(TraceWords(), (std::vector<std::string>{"init " + name, "kill " + name}));
}

TEST_P(SuiteLibraryTest, CanBeInitialisedAgainAfterItsKill) {
  const LibraryEntry& library = GetParam();
  library.init(errors_, ini_);
  library.kill();
  library.init(errors_, ini_);
  library.kill();
  const std::string name = library.name;
  EXPECT_EQ(TraceWords(),
            (std::vector<std::string>{"init " + name, "kill " + name, "init " + name, "kill " + name}));
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, SuiteLibraryTest, ::testing::ValuesIn(testing::AllLibraries()),
                         [](const ::testing::TestParamInfo<LibraryEntry>& test) { return test.param.name; });

}  // namespace
}  // namespace modules
