/*
 * Checks the conversions between UTF-8 and Windows-1252, the cut by characters and the
 * upper-casing, by fixed tables and by exhaustive loops. The tables pin down single kinds of
 * input, while the loops run over all 256 bytes or all of Unicode to catch what no row names. The
 * round trip and the Unicode sweep share the list of defined bytes built by `AllDefinedBytes`. The
 * sweep takes its expected bytes from `Utf8FromCp1252`, so it relies on that direction being
 * right, which the tests with literal values check separately.
 */
#include "platform/runtime/text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/testing/table_rows.h"

namespace rt {
namespace {

using test_support::PrintTo;

using namespace std::string_literals;

constexpr std::string_view kUndefinedBytes = "\x81\x8D\x8F\x90\x9D";

bool IsUndefined(char byte) { return kUndefinedBytes.find(byte) != std::string_view::npos; }

// The 256 byte values less the five undefined ones, in rising order: 251 bytes, NUL included.
std::string AllDefinedBytes() {
  std::string bytes;
  // The counter is an int because a char could never reach 256, and the loop would not end.
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (!IsUndefined(byte)) {
      bytes += byte;
    }
  }
  return bytes;
}

TEST(CodepageTest, AllDefinedBytesSurviveTheRoundTrip) {
  const std::string bytes = AllDefinedBytes();
  ASSERT_EQ(bytes.size(), 251u);
  for (const char byte : bytes) {
    const std::string utf8 = Utf8FromCp1252(std::string(1, byte));
    // A cut to one character that changes nothing shows that the byte became a single character,
    // however many bytes of UTF-8 that took.
    EXPECT_EQ(CutUtf8(utf8, 1), utf8)
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
    EXPECT_EQ(Cp1252FromUtf8(utf8), std::string(1, byte))
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
  }
  // The same bytes again in one call, so that characters of one, two and three bytes follow each
  // other in a single conversion.
  EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(bytes)), bytes);
}

TEST(CodepageTest, MapsTheBytesThatDifferFromLatin1) {
  EXPECT_EQ(Utf8FromCp1252("\x80"), "\u20AC");
  EXPECT_EQ(Utf8FromCp1252("\x9F"), "\u0178");
  EXPECT_EQ(Utf8FromCp1252("\x8A"), "\u0160");
  // F1 lies outside 80..9F, so it keeps its Latin-1 value; the three bytes before it lie inside
  // and do not.
  EXPECT_EQ(Utf8FromCp1252("\xF1"), "\u00F1");
  // The literal is split because a hex escape takes every hex digit after it: unsplit, the "a"
  // would be read as part of the escape.
  EXPECT_EQ(Utf8FromCp1252("Ca\xF1"
                           "a"),
            "Ca\u00F1"
            "a");
}

TEST(CodepageTest, UndefinedBytesBecomeQuestionMarks) {
  for (const char byte : kUndefinedBytes) {
    // The `s` suffix makes this string concatenation; with a plain literal, `+ byte` would move a
    // pointer.
    EXPECT_EQ(Utf8FromCp1252("a"s + byte + "b"), "a?b")
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(Utf8FromCp1252(kUndefinedBytes), "?????");
}

TEST(CodepageTest, NulBytesPassThrough) {
  // The `s` suffix keeps the length of the literal, so the NUL and what follows it reach the
  // converter.
  EXPECT_EQ(Utf8FromCp1252("a\0\xF1"s), "a\0\u00F1"s);
  EXPECT_EQ(Cp1252FromUtf8("a\0\u00F1"s), "a\0\xF1"s);
  EXPECT_EQ(Cp1252FromUtf8(""), "");
  EXPECT_EQ(Utf8FromCp1252(""), "");
}

// The converters are shared by every thread; the thread sanitizer build shows any unguarded use.
TEST(CodepageTest, ConvertsOnManyThreadsAtOnce) {
  // Byte 81 is undefined and turns into "?", so the UTF-8 below holds a plain "?" there, and
  // converting back yields "?" and not 81.
  const std::string cp1252 = "Jos\xE9 \x80 \x81 se\xF1or";
  const std::string utf8 = "Jos\u00E9 \u20AC ? se\u00F1or";
  // C3 announces a second byte but a blank follows, so C3 alone becomes "?" and the blank
  // survives. The Chinese character after it is well formed but not in the code page, giving "Jos?
  // ?".
  const std::string invalid_utf8 = "Jos\xC3 \u4E2D";
  // One counter per thread, so no two threads write the same int. The vector has its full size
  // from the start, as growing it would invalidate the references the threads hold.
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (int& thread_failures : failures) {
    // Capturing the reference `thread_failures` binds the lambda to the vector's element, which
    // stays valid after this pass of the loop ends.
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        thread_failures += Utf8FromCp1252(cp1252) != utf8;
        thread_failures += Cp1252FromUtf8(utf8) != "Jos\xE9 \x80 ? se\xF1or";
        thread_failures += Cp1252FromUtf8(invalid_utf8) != "Jos? ?";
      }
    });
  }
  // The counters are read only after every thread has been joined, so they need no lock of their
  // own.
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const int thread_failures : failures) {
    EXPECT_EQ(thread_failures, 0);
  }
}

// One row of the table. The strings are built from plain literals, which end at the first NUL; NUL
// bytes are therefore tested in `NulBytesPassThrough` instead.
struct FromUtf8Case {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

class Cp1252FromUtf8Test : public testing::TestWithParam<FromUtf8Case> {};

TEST_P(Cp1252FromUtf8Test, Converts) {
  EXPECT_EQ(Cp1252FromUtf8(GetParam().utf8), GetParam().cp1252);
}

// One row per kind of character, and per kind of malformed UTF-8. Every character that the code
// page lacks, visible or not, must leave its "?": one that vanished would join its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1252FromUtf8Test,
    testing::Values(
        FromUtf8Case{"Ascii", "admin 01,ADM", "admin 01,ADM"},
        FromUtf8Case{"Accented", "se\u00F1or Jos\u00E9", "se\xF1or Jos\xE9"},
        FromUtf8Case{"EuroAndCurlyQuotes", "\u20AC \u201Cx\u201D", "\x80 \x93x\x94"},
        FromUtf8Case{"RightSingleQuote", "O\u2019Neil", "O\x92Neil"},
        FromUtf8Case{"FirstAndLastOfTheHighBlock", "\u20AC\u0178", "\x80\x9F"},
        FromUtf8Case{"NoBreakSpace", "a\u00A0b",
                     "a\xA0"
                     "b"},
        FromUtf8Case{"SoftHyphen", "ad\u00ADmin", "ad\xADmin"},
        FromUtf8Case{"LastLatin1Letter", "\u00FF", "\xFF"},
        FromUtf8Case{"TagLetter", "adm\U000E0044in", "adm?in"},
        FromUtf8Case{"TagBlockEnds", "a\U000E0000b\U000E0001c\U000E007Fd", "a?b?c?d"},
        FromUtf8Case{"VariationSelectors", "a\uFE00b\uFE0Fc", "a?b?c"},
        FromUtf8Case{"VariationSelectorsSupplement", "a\U000E0100b\U000E01EFc", "a?b?c"},
        FromUtf8Case{"ZeroWidthSpaceAndJoiners", "a\u200Bb\u200Cc\u200Dd", "a?b?c?d"},
        FromUtf8Case{"WordJoiner", "ad\u2060min", "ad?min"},
        FromUtf8Case{"ByteOrderMarkAtTheStart", "\uFEFFadmin", "?admin"},
        FromUtf8Case{"ByteOrderMarkInside", "ad\uFEFFmin", "ad?min"},
        FromUtf8Case{"Noncharacters", "\uFDD0\uFDEF\uFFFE\uFFFF\U0001FFFE\U0010FFFF", "??????"},
        FromUtf8Case{"Unassigned", "a\u0378b\U000E0080c", "a?b?c"},
        FromUtf8Case{"PrivateUse", "\uE000\U000F0000\U0010FFFD", "???"},
        FromUtf8Case{"C1Controls", "a\u0080b\u0085c\u009Fd", "a?b?c?d"},
        FromUtf8Case{"C1ControlsAtTheUndefinedBytes", "\u0081\u008D\u008F\u0090\u009D", "?????"},
        FromUtf8Case{"ReplacementCharacter", "\uFFFD", "?"},
        FromUtf8Case{"LoneContinuationByte",
                     "a\x80"
                     "b",
                     "a?b"},
        FromUtf8Case{"ContinuationBytesOnly", "\x80\xBF\x9D", "???"},
        FromUtf8Case{"TruncatedInTheMiddle",
                     "\xC3"
                     "A",
                     "?A"},
        FromUtf8Case{"TruncatedAtTheEnd", "ab\xE2\x82", "ab??"},
        FromUtf8Case{"TruncatedFourBytes",
                     "\xF3\xA0\x81"
                     "x",
                     "???x"},
        FromUtf8Case{"OverlongTwoBytes",
                     "\xC0\xAF"
                     "x",
                     "??x"},
        FromUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", "???"},
        FromUtf8Case{"OverlongFourBytes", "\xF0\x80\x80\xAF", "????"},
        FromUtf8Case{"ByteC1", "\xC1\xBF", "??"},
        FromUtf8Case{"ByteF5", "\xF5\x80\x80\x80", "????"},
        FromUtf8Case{"ByteFF",
                     "a\xFF"
                     "b",
                     "a?b"},
        FromUtf8Case{"Surrogate", "\xED\xA0\x80", "???"},
        FromUtf8Case{"LowSurrogate", "\xED\xBF\xBF", "???"},
        FromUtf8Case{"SurrogatePair", "\xED\xA0\xBD\xED\xB8\x80", "??????"},
        FromUtf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", "????"},
        FromUtf8Case{"CjkCharacter",
                     "a\u4E2D"
                     "b",
                     "a?b"},
        FromUtf8Case{"Emoji", "\U0001F600!", "?!"},
        FromUtf8Case{"GreekLetter", "\u03B1\u03B2", "??"},
        FromUtf8Case{"UnrepresentableThenInvalid", "\u4E2D\xFF\u00E9", "??\xE9"}),
    test_support::RowName);

// Encodes one code point by hand, so that the sweep's input does not depend on the converter under
// test. The size decides the lead byte, then the continuation bytes follow from the high bits to
// the low ones. U+20AC gives E2 from its top four bits, 82 from the middle six and AC from the
// last six. Surrogates are not rejected here; the caller has to skip them.
std::string Utf8Of(char32_t code_point) {
  std::string utf8;
  if (code_point < 0x80) {
    utf8 += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    utf8 += static_cast<char>(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (code_point >> 12));
  } else {
    utf8 += static_cast<char>(0xF0 | (code_point >> 18));
    utf8 += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
  }
  // Shared by the three-byte and four-byte forms; the latter has already written its extra
  // continuation byte above.
  if (code_point >= 0x800) {
    utf8 += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  }
  if (code_point >= 0x80) {
    utf8 += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return utf8;
}

// Over the whole of Unicode: the 251 characters of the code page (as the C library's table of it
// decodes them) become their byte, and every other character exactly one "?".
TEST(Cp1252FromUtf8Test, EveryCharacterBecomesExactlyOneByte) {
  // Maps the UTF-8 form of each defined byte back to that byte. A character not found here is one
  // the code page lacks.
  std::map<std::string, char> code_page;
  for (const char byte : AllDefinedBytes()) {
    code_page.emplace(Utf8FromCp1252(std::string(1, byte)), byte);
  }
  std::vector<char32_t> code_points;
  std::string utf8;
  std::string expected;
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    // Surrogates are not characters, and their three encoded bytes would become three "?",
    // shifting every later position against `expected`.
    if (code_point >= 0xD800 && code_point <= 0xDFFF) {
      continue;
    }
    const std::string character = Utf8Of(code_point);
    const auto found = code_page.find(character);
    // Position i in this list, in `expected` and in the result all belong to the same character,
    // which is how a mismatch is traced back to its code point.
    code_points.push_back(code_point);
    utf8 += character;
    expected += found == code_page.end() ? '?' : found->second;
  }
  const std::string cp1252 = Cp1252FromUtf8(utf8);
  // Must stop the test on a difference: `std::mismatch` below reads `expected` for as many bytes
  // as the result has, and the index into `code_points` relies on one byte per character.
  ASSERT_EQ(cp1252.size(), expected.size()) << "a character was dropped or split";
  const auto [got, wanted] = std::mismatch(cp1252.begin(), cp1252.end(), expected.begin());
  // Only the first difference is reported, which keeps a systematic error from printing up to a
  // million lines.
  if (got != cp1252.end()) {
    ADD_FAILURE() << "U+" << std::hex << std::uppercase
                  << static_cast<std::uint32_t>(code_points[got - cp1252.begin()]) << " became "
                  << static_cast<int>(static_cast<unsigned char>(*got)) << " in place of "
                  << static_cast<int>(static_cast<unsigned char>(*wanted));
  }
}

// One row of the cut table; `max_chars` counts characters, not bytes.
struct CutCase {
  const char* name;
  std::string utf8;
  std::size_t max_chars;
  std::string cut;
};

class CutUtf8Test : public testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8Test, Cuts) {
  EXPECT_EQ(CutUtf8(GetParam().utf8, GetParam().max_chars), GetParam().cut);
}

// The row with the limit 5 shows the difference between characters and bytes: its text has five
// characters in seven bytes and must come back whole. Limits of zero and beyond the end are
// covered too, as is empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutUtf8Test,
    testing::Values(CutCase{"Ascii", "abcdef", 3, "abc"},
                    CutCase{"TwoByteCharacters", "\u00F1and\u00FA", 5, "\u00F1and\u00FA"},
                    CutCase{"StopsBeforeTwoByteCharacter", "and\u00FA", 3, "and"},
                    CutCase{"ThreeByteCharacters", "\u20AC\u20AC\u20AC", 2, "\u20AC\u20AC"},
                    CutCase{"FourByteCharacter",
                            "a\U0001F600"
                            "b",
                            2, "a\U0001F600"},
                    CutCase{"Zero", "\u00F1", 0, ""}, CutCase{"LongerThanText", "ab", 9, "ab"},
                    CutCase{"Empty", "", 3, ""}),
    test_support::RowName);

TEST(CutUtf8Test, NeverEndsInsideASequence) {
  // Six characters of one, two, three, four, one and two bytes, 13 in all. The limits 0 to 7 thus
  // run from an empty cut to one past the whole text.
  const std::string text = "a\u00F1\u20AC\U0001F600z\u00E9";
  for (std::size_t max_chars = 0; max_chars <= 7; ++max_chars) {
    const std::string cut = CutUtf8(text, max_chars);
    ASSERT_EQ(text.compare(0, cut.size(), cut), 0) << max_chars;
    // With the whole text kept there is no next byte to look at. Otherwise the first byte left out
    // must begin a character, or the cut has split one.
    if (cut.size() < text.size()) {
      EXPECT_NE(static_cast<unsigned char>(text[cut.size()]) & 0xC0, 0x80) << max_chars;
    }
  }
  // Four characters make 1 + 2 + 3 + 4 = 10 bytes, so the cut ends just after the four-byte one.
  EXPECT_EQ(CutUtf8(text, 4), "a\u00F1\u20AC\U0001F600");
}

// One byte and its upper case; the two are equal in rows for bytes that must stay as they are.
struct UpperCase {
  const char* name;
  char lower;
  char upper;
};

class UpperCp1252Test : public testing::TestWithParam<UpperCase> {};

TEST_P(UpperCp1252Test, Folds) { EXPECT_EQ(UpperCp1252(GetParam().lower), GetParam().upper); }

// The unchanged rows sit where a range set one too wide would show: "`" and "{" on either side of
// a to z, DF just below E0. F7 lies inside the accented range, and subtracting 20 hex would turn
// the division sign into D7, the multiplication sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperCp1252Test,
    testing::Values(UpperCase{"AsciiA", 'a', 'A'}, UpperCase{"AsciiZ", 'z', 'Z'},
                    UpperCase{"NTilde", '\xF1', '\xD1'}, UpperCase{"OAcute", '\xF3', '\xD3'},
                    UpperCase{"AGrave", '\xE0', '\xC0'}, UpperCase{"Thorn", '\xFE', '\xDE'},
                    UpperCase{"YDiaeresis", '\xFF', '\x9F'}, UpperCase{"SCaron", '\x9A', '\x8A'},
                    UpperCase{"Oe", '\x9C', '\x8C'}, UpperCase{"ZCaron", '\x9E', '\x8E'},
                    UpperCase{"Division", '\xF7', '\xF7'}, UpperCase{"SharpS", '\xDF', '\xDF'},
                    UpperCase{"Multiplication", '\xD7', '\xD7'}, UpperCase{"Digit", '1', '1'},
                    UpperCase{"Backquote", '`', '`'}, UpperCase{"Brace", '{', '{'},
                    UpperCase{"At", '@', '@'}, UpperCase{"Euro", '\x80', '\x80'},
                    UpperCase{"Nul", '\0', '\0'}),
    test_support::RowName);

TEST(UpperCp1252Test, LeavesUpperCaseAloneAndIsStable) {
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const char upper = UpperCp1252(byte);
    // Folding twice must equal folding once, for every byte value and not just for letters.
    EXPECT_EQ(UpperCp1252(upper), upper) << value;
    // The range C0 to DE also contains D7, which is no letter but must stay unchanged all the
    // same. The four single values are the capitals that lie in 80..9F.
    if ((value >= 'A' && value <= 'Z') || (value >= 0xC0 && value <= 0xDE) || value == 0x8A ||
        value == 0x8C || value == 0x8E || value == 0x9F) {
      EXPECT_EQ(upper, byte) << value;
    }
  }
}

TEST(UpperCp1252Test, FoldsAWholeText) {
  EXPECT_EQ(UpperCp1252("se\xF1or \xF1"
                        "and\xFA 1\xF7"
                        "2"),
            "SE\xD1OR \xD1"
            "AND\xDA 1\xF7"
            "2");
  // A default `string_view` has a null data pointer and length 0, and must still give an empty
  // text.
  EXPECT_EQ(UpperCp1252(std::string_view()), "");
}

}  // namespace
}  // namespace rt
