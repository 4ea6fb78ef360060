// The tree list as a screen reader meets it: rows nested by their level, with their expanded or
// contracted state, their selection and the current row where they stand in the tree.
#include "platform/qt/accessible_tree.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "platform/qt/tests/display_fixture.h"

namespace qtdisplay::testing {
namespace {

struct ReadRow {
  std::string name;
  int depth = 0;
  bool expandable = false;
  bool expanded = false;
  bool collapsed = false;
  friend bool operator==(const ReadRow&, const ReadRow&) = default;
};

void PrintTo(const ReadRow& row, std::ostream* out) {
  *out << row.name << " at " << row.depth << (row.expandable ? " expandable" : "")
       << (row.expanded ? " expanded" : "") << (row.collapsed ? " collapsed" : "");
}

// Every row under `node`, depth first, as a reader walking the tree finds it; each row must name
// `node` as its parent and be found at its own index.
void Walk(QAccessibleInterface* node, int depth, std::vector<ReadRow>& rows) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* row = node->child(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), node);
    EXPECT_EQ(node->indexOfChild(row), i);
    EXPECT_EQ(row->role(), QAccessible::TreeItem);
    const QAccessible::State state = row->state();
    rows.push_back({row->text(QAccessible::Name).toStdString(), depth, bool(state.expandable),
                    bool(state.expanded), bool(state.collapsed)});
    Walk(row, depth + 1, rows);
  }
}

class AccessibleTreeTest : public DisplayTest {
 protected:
  QAccessibleInterface* TreeInterface() { return QAccessible::queryAccessibleInterface(&Tree()); }
  std::vector<ReadRow> Read() {
    std::vector<ReadRow> rows;
    Walk(TreeInterface(), 1, rows);
    return rows;
  }
};

TEST_F(AccessibleTreeTest, TheTreeListReadsAsTheTreeItShowsRowsAtTheirLevels) {
  QAccessibleInterface* tree = TreeInterface();
  ASSERT_NE(dynamic_cast<AccessibleTree*>(tree), nullptr);
  EXPECT_EQ(tree->role(), QAccessible::Tree);
  EXPECT_EQ(tree->text(QAccessible::Name), QStringLiteral("Opciones"));
  EXPECT_EQ(tree->text(QAccessible::Description), QStringLiteral("Nombre del Procedimiento"));
  const std::vector<ReadRow> expected = {
      {"Administraci\u00f3n", 1, true, false, true},
      {"N\u00f3mina", 1, true, true, false},
      {"Empleados", 2, true, true, false},
      {"Altas", 3},
      {"Bajas", 3},
      {"Pagos", 2},
      {"Prestamos", 2, true, false, true},
      {"Reportes", 1, true, true, false},
      {"Mensuales", 2},
      {"Anuales", 2},
      {"Ayuda", 1},
  };
  EXPECT_EQ(Read(), expected);
  // A row's place on screen is where the reader finds it.
  QAccessibleInterface* payments = tree->child(1)->child(1);
  ASSERT_NE(payments, nullptr);
  EXPECT_EQ(tree->childAt(payments->rect().center().x(), payments->rect().center().y()), payments);
}

TEST_F(AccessibleTreeTest, ExpandingANodeHangsItsRowsUnderTheSameRow) {
  TreeListControl& tree = Tree();
  QAccessibleInterface* administration = TreeInterface()->child(0);
  ASSERT_NE(administration, nullptr);
  EXPECT_EQ(administration->childCount(), 0);
  const int shown = tree.Rows().rowCount();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.BoxRect(0).center());
  ASSERT_TRUE(program_->WaitFor([&] { return tree.Rows().rowCount() == shown + 2; }));

  // The reader's row stays the same object; it now holds the two rows and reads as expanded.
  EXPECT_EQ(TreeInterface()->child(0), administration);
  ASSERT_EQ(administration->childCount(), 2);
  EXPECT_EQ(administration->child(0)->text(QAccessible::Name),
            QStringLiteral("Instalaci\u00f3n de Archivos"));
  EXPECT_EQ(administration->child(1)->text(QAccessible::Name),
            QStringLiteral("Compa\u00f1\u00edas de Acceso"));
  EXPECT_TRUE(administration->state().expanded);
  EXPECT_FALSE(administration->state().collapsed);
}

TEST_F(AccessibleTreeTest, TheSelectedAndTheCurrentRowAreReadWhereTheyStandInTheTree) {
  QTest::mouseClick(&Control<QPushButton>(kSelectFifth), Qt::LeftButton);
  TreeListControl& tree = Tree();
  ASSERT_TRUE(program_->WaitFor([&] {
    return tree.currentIndex().isValid() &&
           tree.Rows().RowAt(tree.currentIndex().row()).number == 5;
  }));
  QAccessibleInterface* employees = TreeInterface()->child(1)->child(0);
  ASSERT_EQ(employees->text(QAccessible::Name), QStringLiteral("Empleados"));
  EXPECT_TRUE(employees->state().selected);
  EXPECT_FALSE(TreeInterface()->child(1)->state().selected);

  tree.setFocus();
  ASSERT_TRUE(program_->WaitFor([&] { return tree.hasFocus(); }));
  QTest::keyClick(&tree, Qt::Key_Down);
  // The fourth shown row, "Altas", under "Empleados": not the fourth row at the top of the tree.
  ASSERT_EQ(employees->child(0)->text(QAccessible::Name), QStringLiteral("Altas"));
  EXPECT_EQ(TreeInterface()->focusChild(), employees->child(0));
  EXPECT_TRUE(employees->child(0)->state().focused);
}

}  // namespace
}  // namespace qtdisplay::testing
