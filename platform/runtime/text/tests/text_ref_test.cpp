/*
 * Checks that a reference reads and writes the variable itself by the rules of its kind: fixed
 * text is padded with blanks that reading trims, while a C string keeps trailing blanks and gives
 * up one byte to its NUL.
 */
#include "platform/runtime/text/text_ref.h"

#include <gtest/gtest.h>

#include "platform/runtime/text/c_string.h"
#include "platform/runtime/text/fixed_text.h"

namespace rt {
namespace {

TEST(TextRefTest, WritesFixedTextWithItsPadding) {
  FixedText<5> variable("old text");
  TextRef ref = variable.Ref();
  EXPECT_TRUE(ref.IsFixed());
  EXPECT_EQ(ref.Width(), 5u);
  EXPECT_EQ(ref.Get(), "old t");

  ref.Set("ab");
  EXPECT_EQ(variable.Raw(), "ab   ");
  EXPECT_EQ(ref.Get(), "ab");

  ref.Set("abcdefgh");
  EXPECT_EQ(variable.Raw(), "abcde");
}

TEST(TextRefTest, WritesCStringWithItsCut) {
  CString<5> variable("old text");
  TextRef ref = variable.Ref();
  EXPECT_FALSE(ref.IsFixed());
  EXPECT_EQ(ref.Width(), 4u);
  EXPECT_EQ(ref.Get(), "old ");

  ref.Set("ab ");
  EXPECT_EQ(variable.View(), "ab ");
  EXPECT_EQ(ref.Get(), "ab ");

  ref.Set("abcdefgh");
  EXPECT_EQ(variable.View(), "abcd");
}

TEST(TextRefTest, SeesChangesMadeThroughTheVariable) {
  FixedText<6> fixed;
  CString<6> c_string;
  const TextRef fixed_ref = fixed.Ref();
  const TextRef c_ref = c_string.Ref();

  // Both references were taken while the variables were empty, so a reference holding a copy would
  // miss these changes.
  fixed.Set("later");
  c_string.Set("later");
  EXPECT_EQ(fixed_ref.Get(), "later");
  EXPECT_EQ(c_ref.Get(), "later");
}

}  // namespace
}  // namespace rt
