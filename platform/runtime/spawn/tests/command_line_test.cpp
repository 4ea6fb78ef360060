/*
 * Checks how SplitCommandLine divides a command line into a program name and an optional argument.
 * Each table row holds a line with the two parts expected from it, and one parameterised test
 * compares them; lines that name no program are checked apart, because they give no parts at all.
 */
#include "platform/runtime/spawn/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/testing/table_rows.h"

namespace rt {
namespace {

using test_support::PrintTo;

struct SplitRow {
  const char* name;
  std::string_view line;
  std::string_view program;
  // Empty means that the line has no argument at all, which is not the same as an argument of no
  // characters.
  std::optional<std::string_view> argument;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitRow> {};

TEST_P(SplitCommandLineTest, SplitsAtTheFirstBlank) {
  const SplitRow& row = GetParam();
  const std::optional<CommandLine> parts = SplitCommandLine(row.line);
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->program, row.program);
  EXPECT_EQ(parts->argument, row.argument);
}

// Only one blank is used up as the separator: "ZU.exe  a  b " gives " a  b ", with its second
// blank and its last one kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, SplitCommandLineTest,
    ::testing::Values(SplitRow{"NameOnly", "DRAV.exe", "DRAV.exe", std::nullopt},
                      SplitRow{"Login", "DRAV.exe admin,secret,1,ADM ,01", "DRAV.exe",
                               "admin,secret,1,ADM ,01"},
                      SplitRow{"LeadingBlanksSkipped", "   PEKO.exe x", "PEKO.exe", "x"},
                      SplitRow{"LaterBlanksKept", "ZU.exe  a  b ", "ZU.exe", " a  b "},
                      SplitRow{"QuotesKept", "ZU.exe \"a b\" 'c'", "ZU.exe", "\"a b\" 'c'"},
                      SplitRow{"TrailingBlankOnly", "ZU.exe ", "ZU.exe", std::nullopt}),
    test_support::RowName);

TEST(SplitCommandLine, NamesNoProgramWhenEmptyOrBlank) {
  EXPECT_FALSE(SplitCommandLine("").has_value());
  EXPECT_FALSE(SplitCommandLine("    ").has_value());
}

}  // namespace
}  // namespace rt
