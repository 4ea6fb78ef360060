/*
 * Checks that a `CString` cuts text to its capacity less the NUL, ends it at an embedded NUL, and
 * compares blanks exactly.
 */
#include "platform/runtime/text/c_string.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(CStringTest, StartsEmpty) {
  const CString<4> text;
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(text.View(), "");
  EXPECT_EQ(CString<4>::kCapacity, 4u);
}

TEST(CStringTest, CutsToOneLessThanItsCapacity) {
  EXPECT_EQ(CString<4>("abcdef").View(), "abc");
  EXPECT_EQ(CString<4>("abc").View(), "abc");
  // With one byte of room the NUL takes it all, so any text is stored as empty.
  EXPECT_EQ(CString<1>("abc").View(), "");
}

TEST(CStringTest, ShorterTextReplacesLongerOne) {
  CString<8> text("abcdefg");
  text.Set("xy");
  EXPECT_EQ(text.View(), "xy");
  EXPECT_EQ(text.Str(), std::string("xy"));
  text.Clear();
  EXPECT_TRUE(text.IsEmpty());
}

TEST(CStringTest, ComparesExactly) {
  const CString<8> text("ab ");
  EXPECT_TRUE(text == "ab ");
  EXPECT_FALSE(text == "ab");
  EXPECT_TRUE("ab " == text);
}

TEST(CStringTest, NulInsideTextEndsIt) {
  // The explicit length 5 carries the NUL and "cd" into the string; a bare literal would already
  // end at "ab".
  const CString<8> text(std::string("ab\0cd", 5));
  EXPECT_EQ(text.View(), "ab");
}

}  // namespace
}  // namespace rt
