/*
 * Checks the list format parser from both sides: well-formed strings must give the expected column
 * settings and record field indexes, and malformed ones must be refused with a message that names
 * the format, the position and the fault. Single tests cover whole formats, alignments and
 * modifier order, while two parameterized suites run tables of field layouts and of faults. The
 * well-formed cases go through ParseOrFail, which reports an unexpected refusal; the malformed
 * ones call ParseListFormat directly because they need its error.
 */
#include "platform/runtime/listformat/list_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/testing/table_rows.h"

namespace rt {
namespace {

using test_support::PrintTo;

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. On failure
// it hands back a default column, since Value() on a failed result would throw and hide the
// parser's message.
ColumnFormat ParseOrFail(std::string_view format) {
  const Result<ColumnFormat> result = ParseListFormat(format);
  EXPECT_TRUE(result.Ok()) << result.Error();
  return result.Ok() ? result.Value() : ColumnFormat{};
}

TEST(ListFormatTest, ParsesTheTreeListColumn) {
  const ColumnFormat column = ParseOrFail("88L(2)*ITQ'Nombre del Procedimiento'");
  EXPECT_EQ(column.width, 88);
  EXPECT_EQ(column.alignment, Alignment::Left);
  EXPECT_EQ(column.indent, 2);
  EXPECT_TRUE(column.colours);
  EXPECT_TRUE(column.icon);
  EXPECT_TRUE(column.tree);
  EXPECT_EQ(column.tip, "Nombre del Procedimiento");
  EXPECT_FALSE(column.right_border);
  EXPECT_FALSE(column.resizable);
  EXPECT_EQ(column.picture, "");
  EXPECT_EQ(column.picture_width, 0);

  // One text field, four colours, one icon and one tree level make 7. Colours take fields 1 to 4,
  // which puts the icon at 5 and the tree level at 6.
  EXPECT_EQ(column.FieldsUsed(), 7);
  EXPECT_EQ(column.ColourField(), 1);
  EXPECT_EQ(column.IconField(), 5);
  EXPECT_EQ(column.TreeField(), 6);
}

TEST(ListFormatTest, ParsesThePictureColumn) {
  const ColumnFormat column = ParseOrFail("400L(2)|M@s100@");
  EXPECT_EQ(column.width, 400);
  EXPECT_EQ(column.alignment, Alignment::Left);
  EXPECT_EQ(column.indent, 2);
  EXPECT_FALSE(column.colours);
  EXPECT_FALSE(column.icon);
  EXPECT_FALSE(column.tree);
  EXPECT_EQ(column.tip, "");
  EXPECT_TRUE(column.right_border);
  EXPECT_TRUE(column.resizable);
  // The stored picture leaves out both @ signs but keeps the s, while the width is held as a
  // number beside it.
  EXPECT_EQ(column.picture, "s100");
  EXPECT_EQ(column.picture_width, 100);

  // Border, resizing and picture read nothing from the record, so only the text field is counted.
  EXPECT_EQ(column.FieldsUsed(), 1);
  EXPECT_EQ(column.ColourField(), -1);
  EXPECT_EQ(column.IconField(), -1);
  EXPECT_EQ(column.TreeField(), -1);
}

// A missing indent and an explicit (0) give the same column, so a caller cannot tell them apart.
TEST(ListFormatTest, ReadsEachAlignmentAndDefaultsTheIndent) {
  EXPECT_EQ(ParseOrFail("10R").alignment, Alignment::Right);
  EXPECT_EQ(ParseOrFail("10C").alignment, Alignment::Centre);
  EXPECT_EQ(ParseOrFail("10D").alignment, Alignment::Decimal);
  EXPECT_EQ(ParseOrFail("10L").indent, 0);
  EXPECT_EQ(ParseOrFail("10L(0)").indent, 0);
  EXPECT_EQ(ParseOrFail("10L(12)").indent, 12);
}

// Q and @ carry text of their own, so putting them before other modifiers shows that parsing
// resumes right after the closing quote and the closing @. The empty tip is accepted as well.
TEST(ListFormatTest, TakesModifiersInAnyOrder) {
  const ColumnFormat column = ParseOrFail("30RQ''M@s5@T|");
  EXPECT_TRUE(column.tree);
  EXPECT_TRUE(column.resizable);
  EXPECT_TRUE(column.right_border);
  EXPECT_EQ(column.tip, "");
  EXPECT_EQ(column.picture_width, 5);
}

// One format with the field numbering it must give; -1 stands for a part the column lacks.
struct FieldCase {
  const char* name;
  const char* format;
  int fields_used;
  int colour_field;
  int icon_field;
  int tree_field;
};

class ListFormatFieldsTest : public testing::TestWithParam<FieldCase> {};

// Field order is fixed (text, colours, icon, tree) whatever order the modifiers are written in.
TEST_P(ListFormatFieldsTest, NumbersTheFields) {
  const FieldCase& row = GetParam();
  const ColumnFormat column = ParseOrFail(row.format);
  EXPECT_EQ(column.FieldsUsed(), row.fields_used);
  EXPECT_EQ(column.ColourField(), row.colour_field);
  EXPECT_EQ(column.IconField(), row.icon_field);
  EXPECT_EQ(column.TreeField(), row.tree_field);
}

// IconAndTree writes T before I, yet the icon stays at field 1 and the tree level at 2. In
// ColoursAndTree the tree level is at 5, straight after colour fields 1 to 4, because no icon lies
// between.
INSTANTIATE_TEST_SUITE_P(Cases, ListFormatFieldsTest,
                         testing::Values(FieldCase{"TextOnly", "10L", 1, -1, -1, -1},
                                         FieldCase{"IconOnly", "10LI", 2, -1, 1, -1},
                                         FieldCase{"TreeOnly", "10LT", 2, -1, -1, 1},
                                         FieldCase{"ColoursOnly", "10L*", 5, 1, -1, -1},
                                         FieldCase{"IconAndTree", "10LTI", 3, -1, 1, 2},
                                         FieldCase{"ColoursAndTree", "10LT*", 6, 1, -1, 5},
                                         FieldCase{"All", "10LTI*", 7, 1, 5, 6}),
                         test_support::RowName);

// The format is a std::string, not a const char*, so that a row can hold a zero byte. The position
// is 1-based as in the message, and the fault is a fragment of the message, not all of it.
struct MalformedCase {
  const char* name;
  std::string format;
  int position;
  const char* fault;
};

class MalformedListFormatTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedListFormatTest, IsRejectedWithTheFault) {
  const MalformedCase& row = GetParam();
  const Result<ColumnFormat> result = ParseListFormat(row.format);
  EXPECT_FALSE(result.Ok());
  // A format that parses by mistake leaves this text empty, so the searches below fail too.
  const std::string& error = result.Error();
  EXPECT_NE(error.find("\"" + row.format + "\""), std::string::npos) << error;
  // The colon is part of the search, so that position 1 does not match a message about position
  // 12.
  EXPECT_NE(error.find("position " + std::to_string(row.position) + ":"), std::string::npos)
      << error;
  EXPECT_NE(error.find(row.fault), std::string::npos) << error;
}

// Positions follow what the parser blames. A number out of range points at its first digit, an
// unclosed tip or picture at its opening sign, and text that ends too early at one past its end:
// "88L(2" has 5 characters and reports 6. A repeated modifier points at its second use, which is
// character 9 in "88LQ'a'IQ'b'". The last row passes the length 4 because a plain C string would
// end before the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedListFormatTest,
    testing::Values(
        MalformedCase{"Empty", "", 1, "empty"},
        MalformedCase{"MissingWidth", "L(2)", 1, "expected a column width, found 'L'"},
        MalformedCase{"WidthTooLarge", "99999999999L", 1,
                      "column width above 32767 is out of range"},
        MalformedCase{"MissingAlignment", "88", 3, "alignment L, R, C or D, found the end"},
        MalformedCase{"UnknownAlignment", "88X(2)", 3, "alignment L, R, C or D, found 'X'"},
        MalformedCase{"LowerCaseAlignment", "88l", 3, "found 'l'"},
        MalformedCase{"EmptyIndent", "88L()", 5, "expected an indent, found ')'"},
        MalformedCase{"UnclosedIndent", "88L(2", 6, "expected ')' to close the indent"},
        MalformedCase{"UnknownModifier", "88L(2)*Z", 8, "unexpected 'Z'"},
        MalformedCase{"SecondColumn", "88L(2)40R", 7, "second column"},
        MalformedCase{"QuoteMissing", "88LQabc", 5, "expected ' to open the tool tip"},
        MalformedCase{"UnterminatedQuote", "88LQ'Nombre", 5, "tool tip text is never closed"},
        MalformedCase{"UnterminatedPicture", "400L@s100", 5, "picture is never closed"},
        MalformedCase{"PictureNotText", "400L@n10@", 6, "text picture s<width>, found 'n'"},
        MalformedCase{"PictureWithoutWidth", "400L@s@", 7, "expected a picture width"},
        MalformedCase{"PictureWidthZero", "400L@s0@", 7, "picture width of 0"},
        MalformedCase{"PictureGarbage", "400L@s1x@", 8,
                      "expected @ to close the picture, found 'x'"},
        MalformedCase{"RepeatedColours", "88L**", 5, "modifier '*' appears a second time"},
        MalformedCase{"RepeatedTip", "88LQ'a'IQ'b'", 9, "modifier 'Q' appears a second time"},
        MalformedCase{"RepeatedPicture", "88L@s1@@s2@", 8, "modifier '@' appears a second time"},
        MalformedCase{"TrailingBlank", "88L(2) ", 7, "unexpected ' '"},
        MalformedCase{"TrailingControlByte", std::string("88L\0", 4), 4, "unexpected byte 0x00"}),
    test_support::RowName);

}  // namespace
}  // namespace rt
