/*
 * Checks ReadLogin and WipeAfterFirstComma on writable buffers that stand in for the process's
 * argument memory. One table holds arguments that give a login, the other arguments that are
 * refused, and both state the buffer expected afterwards, since the wiping must happen either way.
 * A new case is a new row whose wiped text has one "x" for each password byte.
 */
#include "suite/siblings/login_argument.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace siblings {
namespace {

// An argument with the fields it must give; `row` becomes the last part of the test's name, so it
// must be unique in its table and made of letters and digits.
struct GoodLogin {
  const char* row;
  std::string argument;
  std::string user;
  std::string step;
  std::string group;
  std::string company;
  // The argument as the process list shows it afterwards.
  std::string wiped;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of the bytes of
// the struct.
void PrintTo(const GoodLogin& row, std::ostream* out) { *out << row.row; }

class GoodLoginTest : public ::testing::TestWithParam<GoodLogin> {};

TEST_P(GoodLoginTest, GivesTheLoginAndWipesThePasswordInPlace) {
  const GoodLogin& row = GetParam();
  // A copy, because ReadLogin writes into its argument and the row is const. The buffer that
  // data() gives ends in a null, which ReadLogin needs to find the end.
  std::string buffer = row.argument;
  const LoginReading reading = ReadLogin(buffer.data());
  ASSERT_TRUE(reading.login.has_value()) << reading.error;
  EXPECT_EQ(reading.login->user, row.user);
  EXPECT_EQ(reading.login->step, row.step);
  EXPECT_EQ(reading.login->group, row.group);
  EXPECT_EQ(reading.login->company, row.company);
  // Compares the whole buffer, so a byte changed outside the password fails as well as one left
  // unwiped.
  EXPECT_EQ(buffer, row.wiped);
}

// The rows show that trailing blanks go from the fields but stay in the buffer, that an empty
// password leaves nothing to wipe, and that blanks inside a field are kept. In
// "admin,a,b,,c,1,ADM,01" the password is "a,b,,c", six bytes with its commas, hence six "x".
INSTANTIATE_TEST_SUITE_P(
    Logins, GoodLoginTest,
    ::testing::Values(
        GoodLogin{"Plain", "admin,secreto,1,ADM,01", "admin", "1", "ADM", "01",
                  "admin,xxxxxxx,1,ADM,01"},
        GoodLogin{"GroupWithTrailingBlanks", "clerk,pw,1,USR     ,01", "clerk", "1", "USR", "01",
                  "clerk,xx,1,USR     ,01"},
        GoodLogin{"PasswordWithCommas", "admin,a,b,,c,1,ADM,01", "admin", "1", "ADM", "01",
                  "admin,xxxxxx,1,ADM,01"},
        GoodLogin{"EmptyPassword", "guest,,0,INV,01", "guest", "0", "INV", "01", "guest,,0,INV,01"},
        GoodLogin{"AccentedUserAndBlanks", "jos\xC3\xA9 p,cla ve,1,ADM,Vestana 01", "jos\xC3\xA9 p",
                  "1", "ADM", "Vestana 01", "jos\xC3\xA9 p,xxxxxx,1,ADM,Vestana 01"},
        GoodLogin{"ShellCharactersAreOnlyText", "a;b,$(x)`y`,1,G|H,01&", "a;b", "1", "G|H", "01&",
                  "a;b,xxxxxxx,1,G|H,01&"}),
    [](const ::testing::TestParamInfo<GoodLogin>& test) { return test.param.row; });

// An argument that must be refused, with the buffer expected after the refusal.
struct BadLogin {
  const char* row;
  std::string argument;
  std::string wiped;
};

void PrintTo(const BadLogin& row, std::ostream* out) { *out << row.row; }

class BadLoginTest : public ::testing::TestWithParam<BadLogin> {};

TEST_P(BadLoginTest, IsRefusedWithOneLineThatQuotesNothingAndTheSecretIsStillWiped) {
  const BadLogin& row = GetParam();
  std::string buffer = row.argument;
  const LoginReading reading = ReadLogin(buffer.data());
  EXPECT_FALSE(reading.login.has_value());
  EXPECT_FALSE(reading.error.empty());
  EXPECT_EQ(reading.error.find('\n'), std::string::npos);
  // The passwords in the table begin with "secr", so this also catches a message that quotes only
  // the start of one.
  EXPECT_EQ(reading.error.find("secr"), std::string::npos);
  EXPECT_EQ(buffer, row.wiped);
}

// With fewer than four commas everything after the first is wiped: "admin,secreto,1" loses
// "secreto,1", nine bytes. With four, only the password goes and the faulty field stays as it
// came. Wiping counts bytes, so "secr", FF and "eto" make eight "x". That literal is split because
// the "e" would extend the \xFF escape. C0 AF is an overlong form of "/", and a final C3 lacks its
// second byte.
INSTANTIATE_TEST_SUITE_P(
    Logins, BadLoginTest,
    ::testing::Values(
        BadLogin{"Empty", "", ""}, BadLogin{"UserOnly", "admin", "admin"},
        BadLogin{"CutInThePassword", "admin,secr", "admin,xxxx"},
        BadLogin{"CutAfterTheStep", "admin,secreto,1", "admin,xxxxxxxxx"},
        BadLogin{"FourFields", "admin,secreto,1,ADM", "admin,xxxxxxxxxxxxx"},
        BadLogin{"NoUser", ",secreto,1,ADM,01", ",xxxxxxx,1,ADM,01"},
        BadLogin{"BlankUser", "   ,secreto,1,ADM,01", "   ,xxxxxxx,1,ADM,01"},
        BadLogin{"StepOfTwoCharacters", "admin,secreto,10,ADM,01", "admin,xxxxxxx,10,ADM,01"},
        BadLogin{"NoCompany", "admin,secreto,1,ADM,", "admin,xxxxxxx,1,ADM,"},
        BadLogin{"InvalidUtf8",
                 "admin,secr\xFF"
                 "eto,1,ADM,01",
                 "admin,xxxxxxxx,1,ADM,01"},
        BadLogin{"TruncatedUtf8", "admin,secreto,1,ADM,0\xC3", "admin,xxxxxxx,1,ADM,0\xC3"},
        BadLogin{"OverlongUtf8", "admin,secreto,1,\xC0\xAF,01", "admin,xxxxxxx,1,\xC0\xAF,01"},
        BadLogin{"TabInTheGroup", "admin,secreto,1,AD\tM,01", "admin,xxxxxxx,1,AD\tM,01"},
        BadLogin{"EscapeInThePassword", "admin,secr\x1B[2J,1,ADM,01", "admin,xxxxxxxx,1,ADM,01"},
        BadLogin{"NewlineInTheUser", "ad\nmin,secreto,1,ADM,01", "ad\nmin,xxxxxxx,1,ADM,01"},
        BadLogin{"C1ControlCharacter",
                 "admin,secreto,1,ADM,\xC2\x85"
                 "01",
                 "admin,xxxxxxx,1,ADM,\xC2\x85"
                 "01"},
        BadLogin{"Delete", "admin,secreto,1,ADM,01\x7F", "admin,xxxxxxx,1,ADM,01\x7F"}),
    [](const ::testing::TestParamInfo<BadLogin>& test) { return test.param.row; });

// The commas after the first are overwritten too, so "se,cr,eto" becomes nine "x"; text without a
// comma stays untouched.
TEST(WipeAfterFirstComma, OverwritesEverythingAfterTheFirstCommaAndNothingBefore) {
  std::string with_comma = "admin,se,cr,eto";
  WipeAfterFirstComma(with_comma.data());
  EXPECT_EQ(with_comma, "admin,xxxxxxxxx");
  std::string without = "admin";
  WipeAfterFirstComma(without.data());
  EXPECT_EQ(without, "admin");
}

}  // namespace
}  // namespace siblings
