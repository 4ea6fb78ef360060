// The program's command line: the password leaves the process's argument memory as soon as the
// command line is kept, and stays readable to the login until it is forgotten.
#include "tobri/shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tobri/tests/argument_pointers.h"
#include "tobri/tests/demo_logins.h"

namespace tobri::testing {
namespace {

TEST(CommandLine, KeepingItTakesThePasswordOutOfTheArgumentsAtOnce) {
  std::vector<std::string> texts = Login("ana", "s3cr3t");
  texts.insert(texts.begin(), "tobri");
  std::vector<char*> argv = PointersTo(texts);
  const int argc = static_cast<int>(texts.size());

  KeepCommandLine(argc, argv.data());
  EXPECT_STREQ(argv[2], "xxxxxx");
  EXPECT_STREQ(argv[1], "ana") << "the other arguments stay as they were";
  EXPECT_STREQ(argv[6], "NOMINA");
  EXPECT_EQ(Argument(2), "s3cr3t");
  KeepCommandLine(argc, argv.data());
  EXPECT_EQ(Argument(2), "s3cr3t") << "keeping the same command line again loses nothing";

  ForgetPassword();
  EXPECT_EQ(Argument(2), "");
  EXPECT_EQ(Argument(1), "ana");
}

}  // namespace
}  // namespace tobri::testing
