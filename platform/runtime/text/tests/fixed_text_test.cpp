/*
 * Checks a text value of fixed width, from construction and storing to trimming, comparison and
 * access by position. Raw exposes the full width with its padding, so it serves where the exact
 * bytes matter, and Trimmed where only the text counts.
 */
#include "platform/runtime/text/fixed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

TEST(FixedTextTest, StartsAllBlank) {
  const FixedText<5> text;
  EXPECT_EQ(text.Raw(), "     ");
  EXPECT_TRUE(text.IsBlank());
  EXPECT_EQ(text.Trimmed(), "");
  EXPECT_EQ(FixedText<5>::kWidth, 5u);
}

TEST(FixedTextTest, CutsToWidthAndPadsWithBlanks) {
  EXPECT_EQ(FixedText<3>("abcdef").Raw(), "abc");
  EXPECT_EQ(FixedText<5>("ab").Raw(), "ab   ");

  // The field starts full, so the old bcde would show in Raw if Set left the tail unblanked.
  FixedText<5> text("abcde");
  text.Set("x");
  EXPECT_EQ(text.Raw(), "x    ");
  text.Clear();
  EXPECT_TRUE(text.IsBlank());
}

TEST(FixedTextTest, TrimsTrailingBlanksOnly) {
  const FixedText<6> text("  a b");
  EXPECT_EQ(text.Trimmed(), "  a b");
  EXPECT_EQ(text.Str(), std::string("  a b"));
  EXPECT_FALSE(text.IsBlank());
}

TEST(FixedTextTest, KeepsBytesBeyondAscii) {
  // The explicit length keeps the NUL and the byte after it; converting the bare literal would
  // stop after the a.
  const FixedText<4> text(std::string("a\0\xF1", 3));
  EXPECT_EQ(text.Raw(), std::string_view("a\0\xF1 ", 4));
  EXPECT_EQ(text.Trimmed().size(), 3u);
}

TEST(FixedTextTest, StoresAPieceOfItsOwnText) {
  FixedText<6> text("abcdef");
  // Source bytes 2 to 5 overlap target bytes 0 to 3, so blanking the field before copying would
  // lose text.
  text.Set(text.Raw().substr(2));
  EXPECT_EQ(text.Raw(), "cdef  ");
}

TEST(FixedTextTest, ComparesWithoutTrailingBlanks) {
  const FixedText<5> text("ab");
  EXPECT_TRUE(text == "ab");
  EXPECT_TRUE(text == "ab   ");
  EXPECT_TRUE(text == std::string_view("ab "));
  EXPECT_TRUE("ab" == text);
  EXPECT_TRUE(text == FixedText<2>("ab"));
  EXPECT_TRUE(text == FixedText<9>("ab"));

  EXPECT_FALSE(text == "abc");
  EXPECT_FALSE(text == " ab");
  EXPECT_FALSE(text == "a");
  EXPECT_TRUE(text != "AB");
  EXPECT_TRUE(text != FixedText<9>("ab c"));
  // An all-blank value equals both empty text and a null pointer.
  EXPECT_TRUE(FixedText<3>() == "");
  EXPECT_TRUE(FixedText<3>() == static_cast<const char*>(nullptr));
}

TEST(FixedTextTest, PositionsCountFromOne) {
  FixedText<4> text("abcd");
  EXPECT_EQ(text.At(1), 'a');
  EXPECT_EQ(text.At(4), 'd');
  // Positions outside 1 to 4 read as a blank, and writes to them below change nothing.
  EXPECT_EQ(text.At(0), ' ');
  EXPECT_EQ(text.At(5), ' ');

  text.SetAt(2, 'X');
  text.SetAt(4, 'Y');
  text.SetAt(0, '!');
  text.SetAt(5, '!');
  EXPECT_EQ(text.Raw(), "aXcY");
}

}  // namespace
}  // namespace rt
