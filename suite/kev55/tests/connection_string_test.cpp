// How the program reads a server's connection string before it is used: a password in it, however
// it is written, refuses the string without a connection being tried, and every message shows the
// string with the password hidden.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/table_rows.h"
#include "suite/kev55/server/server_connection.h"

namespace kev55 {
namespace {

using test_support::PrintTo;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kSecret = "n0t-for-eyes";
constexpr std::string_view kUnreadable = "(a connection string that cannot be read)";

struct PasswordSpelling {
  const char* name;
  const char* connection_string;
  const char* shown;  // ConnectionStringShown's answer, in libpq's own order of settings
};

class PasswordSpellingTest : public ::testing::TestWithParam<PasswordSpelling> {};

TEST_P(PasswordSpellingTest, IsRefusedBeforeConnectingAndShownHidden) {
  const PasswordSpelling& row = GetParam();
  const ServerReached reached = ReachServer(row.connection_string);
  EXPECT_EQ(reached.handle, nullptr);
  EXPECT_EQ(reached.fault, OpenFault::Denied);
  EXPECT_THAT(reached.why, HasSubstr("holds a password, which belongs in ~/.pgpass"));
  EXPECT_THAT(reached.why, Not(HasSubstr(kSecret)));
  EXPECT_EQ(ConnectionStringShown(row.connection_string), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, PasswordSpellingTest,
    ::testing::Values(
        PasswordSpelling{"Plain", "host=/nowhere password=n0t-for-eyes dbname=suite",
                         "password=*** dbname=suite host=/nowhere"},
        PasswordSpelling{"BlanksAroundTheEqualsSign", "host=/nowhere password = n0t-for-eyes",
                         "password=*** host=/nowhere"},
        PasswordSpelling{"Quoted", "password='n0t-for-eyes and more' host=/nowhere",
                         "password=*** host=/nowhere"},
        PasswordSpelling{"QuotedWithEscapes", R"(password='n0t\'for\\eyes' host=/nowhere)",
                         "password=*** host=/nowhere"},
        PasswordSpelling{"InAUri", "postgresql://clerk:n0t-for-eyes@localhost/suite",
                         "user=clerk password=*** dbname=suite host=localhost"},
        PasswordSpelling{"InAUrisQuery", "postgresql://localhost/suite?password=n0t-for-eyes",
                         "password=*** dbname=suite host=localhost"},
        PasswordSpelling{"PercentEncodedInAUri",
                         "postgresql://clerk:n0t%2Dfor%2Deyes@localhost/suite",
                         "user=clerk password=*** dbname=suite host=localhost"}),
    test_support::RowName);

struct ReadableString {
  const char* name;
  const char* connection_string;
};

class ReadableStringTest : public ::testing::TestWithParam<ReadableString> {};

// Only a string with a password is rewritten: any other is shown exactly as the setting holds it.
TEST_P(ReadableStringTest, WithoutAPasswordIsShownAsItStands) {
  const std::string connection_string = GetParam().connection_string;
  EXPECT_EQ(ConnectionStringShown(connection_string), connection_string);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, ReadableStringTest,
    ::testing::Values(
        ReadableString{"KeywordsAndValues", "host=db.example port=5432 dbname=suite user=clerk"},
        ReadableString{"QuotedValueWithBlanks", "dbname=suite options='-c search_path=site_store'"},
        ReadableString{"EscapedQuote", R"(application_name='it\'s ours' dbname=suite)"},
        ReadableString{"Uri", "postgresql://clerk@db.example:5432/suite"}),
    test_support::RowName);

struct UnreadableString {
  const char* name;
  const char* connection_string;
};

class UnreadableStringTest : public ::testing::TestWithParam<UnreadableString> {};

// A string that libpq cannot read is never shown, since what it holds cannot be told apart.
TEST_P(UnreadableStringTest, IsRefusedAndShownOnlyAsANote) {
  const UnreadableString& row = GetParam();
  const ServerReached reached = ReachServer(row.connection_string);
  EXPECT_EQ(reached.handle, nullptr);
  EXPECT_EQ(reached.fault, OpenFault::Failed);
  EXPECT_THAT(reached.why, HasSubstr("its connection string cannot be read"));
  EXPECT_THAT(reached.why, Not(HasSubstr(kSecret)));
  EXPECT_EQ(ConnectionStringShown(row.connection_string), kUnreadable);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, UnreadableStringTest,
    ::testing::Values(UnreadableString{"UnterminatedQuote", "host=/nowhere password='n0t-for-eyes"},
                      UnreadableString{"KeywordInCapitals", "host=/nowhere PASSWORD=n0t-for-eyes"},
                      UnreadableString{"KeywordWithoutValue", "host=/nowhere password"}),
    test_support::RowName);

}  // namespace
}  // namespace kev55
