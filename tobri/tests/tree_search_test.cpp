// The tree window's search: the find entry with and without "Exactamente", the question to start
// again from the top, and the option list's pick.
#include <gtest/gtest.h>

#include "platform/runtime/text/text_bytes.h"
#include "platform/testing/table_rows.h"
#include "tobri/resources/tree_window.h"
#include "tobri/tests/list_rows.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

// The admin's rows: 1 "Administracion", 4 the separator, 8 "Prestamos", 11 "Campañas de Salud",
// 12 "Consulta de Empleados", 13 "Ayuda", 14 "Registro", 15 "Buscar Ayuda sobre...".
constexpr int kLastRow = 15;
constexpr int kPrestamos = 8;

// Builds the question expected after a miss. The key appears in it in the case it was typed in,
// although the trace writes the same key in upper case.
std::string NotFound(std::string_view typed) {
  return "'" + std::string(typed) + "' not found.\r\n\r\nContinue search from beginning?";
}

// One search: the state before it, the text typed, and the state expected after it.
struct Search {
  const char* name;
  int selected;  // the row selected before the search, 0 for none
  bool exact;
  const char* typed;
  // The length is also the number of questions expected: {kYes, kNo} means one miss, a new start
  // from the top, and a second miss.
  std::vector<unsigned> answers;  // to the questions the search asks, in order
  int selected_after;             // 0 when none is
  // Kept apart from selected_after because a miss can leave a row selected: the search from the
  // last row ends on row 15 without a hit.
  bool hit;
};

class SearchTest : public ::testing::TestWithParam<Search> {};

TEST_P(SearchTest, SelectsTheRowItFindsOrAsksToStartAgain) {
  const Search& search = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  if (search.selected != 0) {
    ASSERT_TRUE(program.Select(tree, kTreeList, search.selected));
  }
  ASSERT_TRUE(program.Check(tree, kLocExact, search.exact));
  // The answers are queued before the text is typed, because typing runs the search and its
  // questions come up during that call.
  for (unsigned answer : search.answers) program.Display().AnswerNext(answer);

  ASSERT_TRUE(program.Type(tree, kLocFind, search.typed));
  const auto shown = program.Snapshot(tree);
  const rt::ControlSnapshot& list = *shown->Control(kTreeList);
  const auto messages = program.Display().Messages();
  // A question too many or too few stops the test here, before the row checks could give a
  // misleading result.
  ASSERT_EQ(messages.size(), search.answers.size());
  for (const rt::MessageRequest& message : messages) {
    EXPECT_EQ(message.caption, "Search results");
    EXPECT_EQ(message.text, NotFound(rt::TrimBlanks(search.typed)));
    EXPECT_EQ(message.icon, rt::MessageIcon::Question);
    EXPECT_EQ(message.buttons, rt::button::Yes | rt::button::No);
  }
  // The tree stays contracted to its three headings even when the row found lies under one of
  // them, as row 8 does.
  EXPECT_EQ(VisibleRows(list).size(), 3u) << "a search changes no row's level";
  EXPECT_EQ(list.selected, search.selected_after);
  // A hit also replaces the typed part by the row's full text, so "prest" becomes the text of row
  // 8. Rows are numbered from 1 but the vector from 0, hence the 1 taken off.
  if (search.hit) {
    EXPECT_EQ(shown->Control(kLocFind)->text,
              list.rows[static_cast<std::size_t>(search.selected_after) - 1].text);
    // The list is 297 high after a hit and starts at 73.
    EXPECT_EQ(list.at.height, 371 - 73 - 1);
    EXPECT_EQ(list.at.y, 73);
    EXPECT_TRUE(fixture.Traced("search "));
  }
  EXPECT_EQ(fixture.Finish(), 0);
}

constexpr unsigned kYes = rt::button::Yes;
constexpr unsigned kNo = rt::button::No;

// A search starts below the selected row. With row 8 selected, "Prestamos" is therefore missed at
// first, and is found on row 8 again only after Yes starts from the top. With nothing selected, an
// exact "prest" is missed, Yes leads to a second miss, and No then leaves row 1 selected, whereas
// No at the first question leaves none. The accented key is split into two literals because the A
// after \xD1 would otherwise be read as another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Searches, SearchTest,
    ::testing::Values(
        Search{"APartInLowerCase", 0, false, "prest", {}, kPrestamos, true},
        Search{"TheWholeTextExactly", 0, true, "prestamos", {}, kPrestamos, true},
        Search{"APartExactlyFindsNothing", 0, true, "prest", {kNo}, 0, false},
        Search{"ThenFromTheTopFindsNothingAgain", 0, true, "prest", {kYes, kNo}, 1, false},
        Search{"TrailingBlanksAreIgnored", 0, true, "prestamos   ", {}, kPrestamos, true},
        Search{"ALeadingBlankCounts", 0, true, " prestamos", {kNo}, 0, false},
        Search{"TheSelectedRowsOwnTextFromTheTop",
               kPrestamos,
               false,
               "Prestamos",
               {kYes},
               kPrestamos,
               true},
        Search{"FromTheLastRowStraightToTheQuestion",
               kLastRow,
               false,
               "Registro",
               {kNo},
               kLastRow,
               false},
        Search{"TheSeparatorByUnderscores", 2, false, "___", {}, 4, true},
        Search{"ARowUnderAContractedHeading", 0, false, "Registro", {}, 14, true},
        Search{"AccentedLettersInEitherCase",
               0,
               false,
               "CAMPA\xD1"
               "AS",
               {},
               11,
               true},
        Search{"AnEmptyKeyDoesNothing", 0, false, "   ", {}, 0, false}),
    test_support::RowName);

// The first search selects row 14 and completes the entry to "Registro". The second starts below
// row 14, where only row 15 is left, so it has to ask although the selected row matches.
TEST(TreeSearch, EnterAgainOnTheFoundRowAsksToStartFromTheBeginning) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Type(tree, kLocFind, "regis"));
  EXPECT_EQ(program.Snapshot(tree)->Control(kTreeList)->selected, 14);
  EXPECT_EQ(program.Snapshot(tree)->Control(kLocFind)->text, "Registro");
  // The trace shows the key in upper case and the row it led to; exactly one such line means the
  // search ran once.
  EXPECT_EQ(Matching(fixture.TraceWords(), "search REGIS -> 14").size(), 1u);

  program.Display().AnswerNext(rt::button::No);
  ASSERT_TRUE(program.Type(tree, kLocFind, "Registro"));
  const auto messages = program.Display().Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, NotFound("Registro"));
  EXPECT_EQ(Matching(fixture.TraceWords(), "search REGISTRO not found").size(), 1u);
  // Answering No keeps the earlier selection.
  EXPECT_EQ(program.Snapshot(tree)->Control(kTreeList)->selected, 14);
  EXPECT_EQ(fixture.Finish(), 0);
}

// One pick from the option list. A null `opens` also demands that the number of open windows stays
// the same.
struct Pick {
  const char* name;
  int row;
  bool exact;
  const char* opens;  // the procedure whose window the pick opens, or null
};

class PickTest : public ::testing::TestWithParam<Pick> {};

TEST_P(PickTest, ExpandsTheTreeSelectsTheRowAndLaunchesItOnlyWhenExact) {
  const Pick& pick = GetParam();
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Check(tree, kLocExact, pick.exact));
  // Counted after the start and before the pick, so that the frame and the tree window do not
  // count as launched.
  const std::size_t windows = program.Display().OpenWindows().size();

  // The same row number is used for both lists, since the option list shows the tree's rows in the
  // same order.
  ASSERT_TRUE(program.Pick(tree, kOptionList, pick.row));
  const auto shown = program.Snapshot(tree);
  // The pick expands the tree to all 15 rows whether or not it launches anything.
  EXPECT_EQ(VisibleRows(*shown->Control(kTreeList)).size(), 15u);
  EXPECT_EQ(shown->Control(kTreeList)->selected, pick.row);
  if (pick.opens != nullptr) {
    EXPECT_TRUE(program.FindWindow(pick.opens).has_value()) << pick.opens;
  } else {
    EXPECT_EQ(program.Display().OpenWindows().size(), windows);
  }
  EXPECT_EQ(fixture.Finish(), 0);
}

// Row 14 is picked with and without the exact box, which shows that the box decides the launch.
// Rows 13 and 4 are picked with the box on, so there it is the row itself that has nothing to
// launch.
INSTANTIATE_TEST_SUITE_P(Picks, PickTest,
                         ::testing::Values(Pick{"AnOptionExactly", 12, true, "Pilk:SlcEMP"},
                                           Pick{"TheHelpRegisterExactly", 14, true, "Wem:BrwTHY"},
                                           Pick{"AnOptionOnlySelected", 14, false, nullptr},
                                           Pick{"AHeadingLaunchesNothing", 13, true, nullptr},
                                           Pick{"TheSeparatorLaunchesNothing", 4, true, nullptr}),
                         test_support::RowName);

}  // namespace
}  // namespace tobri::testing
