#include "platform/runtime/text/codepage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rt {
namespace {

using namespace std::string_literals;

constexpr std::string_view kUndefinedBytes = "\x81\x8D\x8F\x90\x9D";

bool IsUndefined(char byte) { return kUndefinedBytes.find(byte) != std::string_view::npos; }

std::string AllDefinedBytes() {
  std::string bytes;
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
    EXPECT_EQ(CutUtf8(utf8, 1), utf8)
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
    EXPECT_EQ(Cp1252FromUtf8(utf8), std::string(1, byte))
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252(bytes)), bytes);
}

TEST(CodepageTest, MapsTheBytesThatDifferFromLatin1) {
  EXPECT_EQ(Utf8FromCp1252("\x80"), "\u20AC");
  EXPECT_EQ(Utf8FromCp1252("\x9F"), "\u0178");
  EXPECT_EQ(Utf8FromCp1252("\x8A"), "\u0160");
  EXPECT_EQ(Utf8FromCp1252("\xF1"), "\u00F1");
  EXPECT_EQ(Utf8FromCp1252("Ca\xF1"
                           "a"),
            "Ca\u00F1"
            "a");
}

TEST(CodepageTest, UndefinedBytesBecomeQuestionMarks) {
  for (const char byte : kUndefinedBytes) {
    EXPECT_EQ(Utf8FromCp1252("a"s + byte + "b"), "a?b")
        << "byte " << static_cast<int>(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(Utf8FromCp1252(kUndefinedBytes), "?????");
}

TEST(CodepageTest, NulBytesPassThrough) {
  EXPECT_EQ(Utf8FromCp1252("a\0\xF1"s), "a\0\u00F1"s);
  EXPECT_EQ(Cp1252FromUtf8("a\0\u00F1"s), "a\0\xF1"s);
  EXPECT_EQ(Cp1252FromUtf8(""), "");
  EXPECT_EQ(Utf8FromCp1252(""), "");
}

// The converters are shared by every thread; the thread sanitizer build shows any unguarded use.
TEST(CodepageTest, ConvertsOnManyThreadsAtOnce) {
  const std::string cp1252 = "Jos\xE9 \x80 \x81 se\xF1or";
  const std::string utf8 = "Jos\u00E9 \u20AC ? se\u00F1or";
  const std::string invalid_utf8 = "Jos\xC3 \u4E2D";
  std::vector<int> failures(8, 0);
  std::vector<std::thread> threads;
  for (int& thread_failures : failures) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        thread_failures += Utf8FromCp1252(cp1252) != utf8;
        thread_failures += Cp1252FromUtf8(utf8) != "Jos\xE9 \x80 ? se\xF1or";
        thread_failures += Cp1252FromUtf8(invalid_utf8) != "Jos? ?";
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const int thread_failures : failures) {
    EXPECT_EQ(thread_failures, 0);
  }
}

struct FromUtf8Case {
  const char* name;
  std::string utf8;
  std::string cp1252;
};

void PrintTo(const FromUtf8Case& row, std::ostream* out) { *out << row.name; }

class Cp1252FromUtf8Test : public testing::TestWithParam<FromUtf8Case> {};

TEST_P(Cp1252FromUtf8Test, Converts) {
  EXPECT_EQ(Cp1252FromUtf8(GetParam().utf8), GetParam().cp1252);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp1252FromUtf8Test,
    testing::Values(FromUtf8Case{"Accented", "se\u00F1or Jos\u00E9", "se\xF1or Jos\xE9"},
                    FromUtf8Case{"EuroAndCurlyQuotes", "\u20AC \u201Cx\u201D", "\x80 \x93x\x94"},
                    FromUtf8Case{"LoneContinuationByte",
                                 "a\x80"
                                 "b",
                                 "a?b"},
                    FromUtf8Case{"TruncatedInTheMiddle",
                                 "\xC3"
                                 "A",
                                 "?A"},
                    FromUtf8Case{"TruncatedAtTheEnd", "ab\xE2\x82", "ab??"},
                    FromUtf8Case{"OverlongTwoBytes",
                                 "\xC0\xAF"
                                 "x",
                                 "??x"},
                    FromUtf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", "???"},
                    FromUtf8Case{"ByteFF",
                                 "a\xFF"
                                 "b",
                                 "a?b"},
                    FromUtf8Case{"Surrogate", "\xED\xA0\x80", "???"},
                    FromUtf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", "????"},
                    FromUtf8Case{"CjkCharacter",
                                 "a\u4E2D"
                                 "b",
                                 "a?b"},
                    FromUtf8Case{"Emoji", "\U0001F600!", "?!"},
                    FromUtf8Case{"GreekLetter", "\u03B1\u03B2", "??"},
                    FromUtf8Case{"UnrepresentableThenInvalid", "\u4E2D\xFF\u00E9", "??\xE9"}),
    [](const testing::TestParamInfo<FromUtf8Case>& row) { return std::string(row.param.name); });

struct CutCase {
  const char* name;
  std::string utf8;
  std::size_t max_chars;
  std::string cut;
};

void PrintTo(const CutCase& row, std::ostream* out) { *out << row.name; }

class CutUtf8Test : public testing::TestWithParam<CutCase> {};

TEST_P(CutUtf8Test, Cuts) {
  EXPECT_EQ(CutUtf8(GetParam().utf8, GetParam().max_chars), GetParam().cut);
}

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
    [](const testing::TestParamInfo<CutCase>& row) { return std::string(row.param.name); });

TEST(CutUtf8Test, NeverEndsInsideASequence) {
  const std::string text = "a\u00F1\u20AC\U0001F600z\u00E9";
  for (std::size_t max_chars = 0; max_chars <= 7; ++max_chars) {
    const std::string cut = CutUtf8(text, max_chars);
    ASSERT_EQ(text.compare(0, cut.size(), cut), 0) << max_chars;
    if (cut.size() < text.size()) {
      EXPECT_NE(static_cast<unsigned char>(text[cut.size()]) & 0xC0, 0x80) << max_chars;
    }
  }
  EXPECT_EQ(CutUtf8(text, 4), "a\u00F1\u20AC\U0001F600");
}

struct UpperCase {
  const char* name;
  char lower;
  char upper;
};

void PrintTo(const UpperCase& row, std::ostream* out) { *out << row.name; }

class UpperCp1252Test : public testing::TestWithParam<UpperCase> {};

TEST_P(UpperCp1252Test, Folds) { EXPECT_EQ(UpperCp1252(GetParam().lower), GetParam().upper); }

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
    [](const testing::TestParamInfo<UpperCase>& row) { return std::string(row.param.name); });

TEST(UpperCp1252Test, LeavesUpperCaseAloneAndIsStable) {
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const char upper = UpperCp1252(byte);
    EXPECT_EQ(UpperCp1252(upper), upper) << value;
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
  EXPECT_EQ(UpperCp1252(std::string_view()), "");
}

}  // namespace
}  // namespace rt
