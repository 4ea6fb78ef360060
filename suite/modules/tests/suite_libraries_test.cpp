// Init and Kill of the eight libraries: each says so in the trace, once; a Kill without an Init, or
// a second Kill, leaves no trace and does no harm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"
#include "platform/testing/table_rows.h"
#include "platform/testing/trace_capture.h"
#include "suite/modules/tests/all_libraries.h"

namespace modules {
namespace {

using test_support::PrintTo;

using testing::LibraryEntry;

class SuiteLibraryTest : public ::testing::TestWithParam<LibraryEntry> {
 protected:
  void SetUp() override { trace_.Open(); }

  test_support::TraceCapture trace_;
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
  EXPECT_EQ(trace_.Words(), (std::vector<std::string>{"init " + name, "kill " + name}));
}

TEST_P(SuiteLibraryTest, CanBeInitialisedAgainAfterItsKill) {
  const LibraryEntry& library = GetParam();
  library.init(errors_, ini_);
  library.kill();
  library.init(errors_, ini_);
  library.kill();
  const std::string name = library.name;
  EXPECT_EQ(trace_.Words(), (std::vector<std::string>{"init " + name, "kill " + name,
                                                      "init " + name, "kill " + name}));
}

INSTANTIATE_TEST_SUITE_P(EveryLibrary, SuiteLibraryTest,
                         ::testing::ValuesIn(testing::AllLibraries()), test_support::RowName);

}  // namespace
}  // namespace modules
