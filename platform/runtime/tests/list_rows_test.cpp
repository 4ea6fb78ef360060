// The rows a list's snapshot shows: their text as the column's picture allows it, and which of
// them are nodes with children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/headless/headless_program.h"
#include "platform/runtime/queue/queue.h"
#include "platform/testing/table_rows.h"
#include "platform/testing/test_windows.h"

namespace rt {
namespace {

using test_support::PrintTo;
using test_support::TreeRow;

constexpr int kTree = 1;
constexpr int kDrop = 2;

// Opens a window with a tree list and a drop-down list, both bound to the rows, and gives the
// rows as the snapshot shows them.
struct ShownRows {
  std::vector<RowSnapshot> tree;
  std::vector<RowSnapshot> drop;
};

ShownRows Show(const std::vector<TreeRow>& given, const std::string& tree_format,
               const std::string& drop_format) {
  test_support::WindowLog log;
  Queue<TreeRow> rows;
  HeadlessProgram program([&] {
    WindowDefinition definition;
    definition.label = "TEST$rows";
    definition.caption = "Rows";
    definition.size = {200, 150};
    definition.controls = {
        {.field = kTree,
         .name = "?Tree",
         .kind = ControlKind::List,
         .at = {4, 4, 120, 80},
         .format = tree_format},
        {.field = kDrop,
         .name = "?Drop",
         .kind = ControlKind::DropList,
         .at = {130, 4, 60, 10},
         .format = drop_format,
         .drop_rows = 5},
    };
    for (const TreeRow& row : given) {
      rows.Buffer() = row;
      rows.Append();
    }
    QueueBinding<TreeRow> binding(rows);
    Window window(definition, "Test:Rows");
    window.BindList(kTree, binding);
    window.BindList(kDrop, binding);
    window.Open();
    test_support::RunLoop(window, log);
    return 0;
  });
  ShownRows shown;
  if (!program.WaitIdle()) return shown;
  const WindowId window = program.FindWindow("Test:Rows").value_or(0);
  if (const SnapshotPtr snapshot = program.Snapshot(window)) {
    shown.tree = snapshot->Control(kTree)->rows;
    shown.drop = snapshot->Control(kDrop)->rows;
  }
  program.Close(window);
  program.Join();
  return shown;
}

std::vector<std::string> Texts(const std::vector<RowSnapshot>& rows) {
  std::vector<std::string> texts;
  for (const RowSnapshot& row : rows) texts.push_back(row.text);
  return texts;
}

TEST(ListRows, ATextLongerThanThePictureIsCutAtThePicturesWidth) {
  const ShownRows shown = Show({{.text = "Prestamos"},
                                {.text = "Altas"},
                                {.text = "Baja"},
                                {.text = "Pagos   "},
                                {.text = ""}},
                               "88L(2)@s5@", "400L(2)|M@s5@");
  const std::vector<std::string> expected = {"Prest", "Altas", "Baja", "Pagos", ""};
  EXPECT_EQ(Texts(shown.tree), expected);
  EXPECT_EQ(Texts(shown.drop), expected);
}

TEST(ListRows, WithoutAPictureTheWholeTextIsShown) {
  const std::string long_text(300, 'x');
  const ShownRows shown = Show({{.text = long_text}}, "88L(2)", "400L(2)|M");
  EXPECT_EQ(Texts(shown.tree), std::vector<std::string>{long_text});
  EXPECT_EQ(Texts(shown.drop), std::vector<std::string>{long_text});
}

struct TreeCase {
  const char* name;
  std::vector<long> levels;
  // Per row: whether the tree shows it as a node with children.
  std::vector<bool> has_children;
};

class TreeChildrenTest : public ::testing::TestWithParam<TreeCase> {};

// A node has children when the row after it is deeper; a leaf never has, whatever its sign.
TEST_P(TreeChildrenTest, OnlyARowFollowedByADeeperRowHasChildren) {
  std::vector<TreeRow> rows;
  for (const long level : GetParam().levels) rows.push_back({.text = "row", .level = level});
  // The rows carry colours and an icon before their level, as the column reads them.
  const ShownRows shown = Show(rows, "88L(2)*IT", "400L(2)*IT");
  ASSERT_EQ(shown.tree.size(), GetParam().levels.size());
  for (std::size_t i = 0; i < shown.tree.size(); ++i) {
    EXPECT_EQ(shown.tree[i].has_children, GetParam().has_children[i]) << "row " << i + 1;
  }
  for (const RowSnapshot& row : shown.drop) EXPECT_FALSE(row.has_children) << "a drop list is flat";
}

INSTANTIATE_TEST_SUITE_P(
    Trees, TreeChildrenTest,
    ::testing::Values(
        TreeCase{"OneLeaf", {1}, {false}}, TreeCase{"ContractedLeafAlone", {-1}, {false}},
        TreeCase{"NodeThenItsLeaves", {1, 2, 2}, {true, false, false}},
        TreeCase{"LastRowIsAContractedLeaf", {1, 2, -2}, {true, false, false}},
        TreeCase{"ContractedLeafBeforeASibling", {1, -2, 2}, {true, false, false}},
        TreeCase{"LeafBeforeAShallowerRow", {1, 2, 3, 1}, {true, true, false, false}},
        TreeCase{"ContractedNodeHidesItsLeaves", {-1, 2, 2, 1}, {true, false, false, false}},
        TreeCase{"SiblingsAtTheTop", {1, 1, 1}, {false, false, false}}),
    test_support::RowName);

}  // namespace
}  // namespace rt
