// The menu on the Qt display, offscreen, with the demo store: what a person sees of the frame and
// the tree window, and what their clicks and menu choices do there.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/child_view.h"
#include "platform/qt/form_widget.h"
#include "platform/qt/frame_view.h"
#include "platform/qt/tests/qt_program.h"
#include "platform/qt/tree_list_control.h"
#include "suite/kev55/windows/window_fields.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_layout.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/program_entry.h"
#include "tobri/tests/argument_pointers.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/windows/protocol.h"

namespace tobri::testing {
namespace {

constexpr std::string_view kEmployeesProcedure = "Pilk:SlcEMP";

// The program logged in as the demo's administrator, on screen with its tree window painted. Each
// test ends with the frame closed by the person, the program's exit code 0, no window of it left on
// screen and the desktop's drag setting as it was.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { StartAs("admin", "ADM"); }

  // Makes the demo store, logs the user in with the name as password, and returns once the tree
  // window exists and is painted. A fatal failure in here keeps the test body from running, though
  // googletest still calls TearDown.
  void StartAs(const std::string& user, const std::string& group) {
    ASSERT_NO_FATAL_FAILURE(fixture_.MakeStore());
    arguments_ = Login(user, user, "1", group);
    // The program's name goes in before the pointers are taken: inserting later would move the
    // strings that argv_ points into.
    arguments_.insert(arguments_.begin(), "tobri");
    argv_ = PointersTo(arguments_);
    program_ = std::make_unique<qtdisplay::testing::QtProgram>(
        [this] { return ProgramEntry(static_cast<int>(argv_.size()) - 1, argv_.data()); });
    ASSERT_TRUE(program_->WaitFor([this] {
      return program_->Window(kTreeProcedure) != 0 && program_->GetScreen().EveryWindowPainted();
    }));
    ASSERT_TRUE(program_->Settle());
  }

  // The frame may never have opened or may already be gone, so it is closed only when there is
  // one. The program is destroyed before the widgets are searched, so that one still visible has
  // outlived it. The expected drag setting of 1 is what the fixture's constructor wrote.
  void TearDown() override {
    if (program_->GetScreen().Frame() != nullptr) Frame().close();
    EXPECT_TRUE(program_->WaitFor([this] { return program_->Finished(); }));
    EXPECT_EQ(program_->Join(), 0);
    program_.reset();
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
      EXPECT_FALSE(widget->isVisible()) << "left on screen: " << widget->objectName().toStdString();
    }
    EXPECT_EQ(fixture_.DragSettingNow(), 1);
  }

  qtdisplay::FrameView& Frame() { return *program_->GetScreen().Frame(); }
  // The procedure's window must be open when this is called: its id is looked up anew each time
  // and its view is dereferenced at once.
  qtdisplay::ChildView& Child(std::string_view procedure) {
    return *program_->GetScreen().Child(program_->Window(procedure));
  }
  qtdisplay::TreeListControl& Tree() {
    auto* tree = dynamic_cast<qtdisplay::TreeListControl*>(
        Child(kTreeProcedure).Form()->ControlWidget(kTreeList));
    EXPECT_NE(tree, nullptr);
    return *tree;
  }
  // Lists the rows that the list's model holds now. Rows under a contracted heading are not among
  // them, so the administrator's tree gives 3 texts when contracted and 15 when expanded.
  std::vector<QString> RowTexts() {
    std::vector<QString> texts;
    for (int index = 0; index < Tree().Rows().rowCount(); ++index)
      texts.push_back(Tree().Rows().RowAt(index).text);
    return texts;
  }
  // The position from 0, or -1 when no row has the text. It holds only until a heading is expanded
  // or contracted, so look it up again after a click on a box.
  int RowIndex(const QString& text) {
    const std::vector<QString> texts = RowTexts();
    for (std::size_t index = 0; index < texts.size(); ++index) {
      if (texts[index] == text) return static_cast<int>(index);
    }
    return -1;
  }
  bool TreeShown() { return Child(kTreeProcedure).SubWindow()->isVisible(); }

  ProgramFixture fixture_;
  std::vector<std::string> arguments_;
  std::vector<char*> argv_;
  std::unique_ptr<qtdisplay::testing::QtProgram> program_;
};

TEST_F(MenuTest, TheFrameOpensWithItsTitleWallpaperMenusAndStatusBar) {
  const QString title = Frame().windowTitle();
  EXPECT_TRUE(title.startsWith(QStringLiteral("Vestana admin Vestana Demo S.A.")))
      << title.toStdString();
  EXPECT_TRUE(title.contains(QStringLiteral("900123456-7"))) << title.toStdString();

  std::vector<QString> menus;
  for (const QAction* menu : Frame().menuBar()->actions()) menus.push_back(menu->text());
  EXPECT_EQ(menus, (std::vector<QString>{QStringLiteral("&Archivo"), QString::fromUtf8("&Edición"),
                                         QStringLiteral("&Ventana"), QStringLiteral("Ay&uda")}));

  ASSERT_NE(Frame().findChild<QStatusBar*>(), nullptr);
  EXPECT_TRUE(Frame().statusBar()->isVisible());
  ASSERT_NE(Frame().Zones().Zone(3), nullptr);

  // Where no window covers it, the area shows the wallpaper scaled to its size, not a plain grey.
  const QImage wallpaper(QStringLiteral(":/images/Fondo KORVANTE NUEVO NOMINA.jpg"));
  ASSERT_FALSE(wallpaper.isNull());
  QWidget& area = *Frame().Area().viewport();
  // The pixel compared lies near the bottom right corner, which the tree window must not cover;
  // otherwise the test would compare that window with the wallpaper.
  const QImage shown = area.grab().toImage();
  const QPoint corner(shown.width() - 2, shown.height() - 2);
  ASSERT_FALSE(Child(kTreeProcedure).SubWindow()->geometry().contains(corner));
  // The picture is scaled until it covers the whole area and the surplus is cut equally on both
  // sides. An area of 800 by 500 and a picture of 1600 by 1200 give a scaled picture of 800 by
  // 600, so `cut` is (0, 50) and the pixel at (798, 498) is compared with the one at (798, 548).
  const QImage covering =
      wallpaper.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  const QPoint cut((covering.width() - area.width()) / 2, (covering.height() - area.height()) / 2);
  const QColor expected = covering.pixelColor(corner + cut);
  const QColor seen = shown.pixelColor(corner);
  // The three channel differences are added up, so a deviation of 8 in each just passes and leaves
  // room for differences in scaling.
  EXPECT_LE(std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                std::abs(seen.blue() - expected.blue()),
            24)
      << seen.name().toStdString() << " against " << expected.name().toStdString();
}

TEST_F(MenuTest, AScreenReaderHearsEachControlOfTheTreeWindowByWhatItShows) {
  qtdisplay::FormWidget& form = *Child(kTreeProcedure).Form();
  // Answers the name a screen reader is given, or an empty text when the widget has no accessible
  // interface, so a missing one fails the comparison with the expected name.
  const auto heard = [](QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface == nullptr ? QString() : iface->text(QAccessible::Name);
  };
  const std::vector<std::pair<int, QString>> expected = {
      {kUserDefinedButton, QStringLiteral("Definidos por Usuario")},
      {kExpandAllButton, QStringLiteral("Expandir Todo")},
      {kContractAllButton, QStringLiteral("Contraer Todo")},
      {kTreeList, QStringLiteral("Opciones")},
      {kLocExact, QStringLiteral("Exactamente")},
      {kLocFind, QStringLiteral("Buscar")},
      {kHideTreeButton, QStringLiteral("Ocultar Arbol")},
  };
  for (const auto& [field, name] : expected) {
    EXPECT_EQ(heard(form.ControlWidget(field)), name) << field;
  }
  EXPECT_EQ(form.ControlWidget(kHideTreeButton)->toolTip(), QStringLiteral("Ocultar Arbol"));
  auto* sheet = qobject_cast<QTabWidget*>(form.ControlWidget(kSearchSheet));
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->tabBar()->accessibleTabName(0), QStringLiteral("Buscar Opciones"));
  // The option list reads as the option it shows, as drop-down lists do on this desktop, and by the
  // name of its definition while it shows none.
  auto* options = qobject_cast<QComboBox*>(form.ControlWidget(kOptionList));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(heard(options), options->currentText().isEmpty() ? QStringLiteral("Lista de Opciones")
                                                             : options->currentText());
  EXPECT_EQ(heard(Child(kTreeProcedure).SubWindow()), QStringLiteral("Arbol"));
}

TEST_F(MenuTest, TheTreeWindowOpensInsideTheFrameWithItsSectionsContracted) {
  qtdisplay::ChildView& tree_window = Child(kTreeProcedure);
  ASSERT_NE(tree_window.SubWindow(), nullptr);
  EXPECT_TRUE(Frame().Area().subWindowList().contains(tree_window.SubWindow()));
  EXPECT_TRUE(tree_window.SubWindow()->isVisible());
  EXPECT_EQ(RowTexts(), (std::vector<QString>{QStringLiteral("Administracion"),
                                              QStringLiteral("Vestana"), QStringLiteral("Ayuda")}));
  // A negative level marks a contracted heading, and a box with an area is what a click needs to
  // expand it.
  for (int index = 0; index < 3; ++index) {
    EXPECT_LT(Tree().Rows().RowAt(index).row.level, 0) << index;
    EXPECT_FALSE(Tree().BoxRect(index).isEmpty()) << index;
  }
}

TEST_F(MenuTest, AScreenshotOfTheFrameWithTheTreeWindowIsWritten) {
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  const QString path = QStringLiteral(TOBRI_SCREENSHOT_DIR "/menu.png");
  // A picture left by an earlier run is removed first, so that the file read back can only be the
  // one saved now.
  QFile::remove(path);
  ASSERT_TRUE(Frame().grab().save(path, "PNG"));
  const QImage written(path);
  ASSERT_FALSE(written.isNull());
  // Widget sizes are in logical pixels and the picture is in device pixels: at a ratio of 2 a
  // frame of 800 by 600 is saved as 1600 by 1200.
  EXPECT_EQ(written.size(), Frame().size() * Frame().devicePixelRatio());
  // The tree window is in the picture: where the frame shows its list, the picture has the list's
  // pixels.
  QWidget& list = *Tree().viewport();
  // The list is drawn on its own and one point, the centre of its first row, is compared. The
  // point is first mapped into the frame and then scaled to device pixels, because the two
  // pictures have different origins.
  const QImage drawn = list.grab().toImage();
  const QPoint inside = Tree().visualRect(Tree().model()->index(0, 0)).center();
  EXPECT_EQ(written.pixelColor(list.mapTo(&Frame(), inside) * Frame().devicePixelRatio()),
            drawn.pixelColor(inside * list.devicePixelRatio()));
}

TEST_F(MenuTest, ADoubleClickOnConsultaDeEmpleadosOpensItsWindow) {
  const int section = RowIndex(QStringLiteral("Vestana"));
  ASSERT_EQ(section, 1) << "the second of the contracted tree's three rows";
  // The click goes to the box of the heading, which expands the section; only then does the list
  // have the option's row.
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().BoxRect(section).center());
  ASSERT_TRUE(
      program_->WaitFor([&] { return RowIndex(QStringLiteral("Consulta de Empleados")) >= 0; }));
  ASSERT_TRUE(program_->Settle());

  // The option's place is taken after the section has expanded and the list has settled, because
  // both its index and its rectangle depend on the rows above it.
  const int option = RowIndex(QStringLiteral("Consulta de Empleados"));
  const QPoint row = Tree().visualRect(Tree().model()->index(option, 0)).center();
  QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {}, row);
  ASSERT_TRUE(program_->WaitFor([&] {
    return program_->Window(kEmployeesProcedure) != 0 && program_->GetScreen().EveryWindowPainted();
  }));
  qtdisplay::ChildView& employees = Child(kEmployeesProcedure);
  ASSERT_NE(employees.SubWindow(), nullptr);
  EXPECT_TRUE(Frame().Area().subWindowList().contains(employees.SubWindow()));
  EXPECT_EQ(employees.SubWindow()->windowTitle(), QStringLiteral("Consulta de Empleados"));
}

TEST_F(MenuTest, TheTreeWindowShowsTheDesktopsApplicationIcon) {
  const QIcon icon = Child(kTreeProcedure).SubWindow()->windowIcon();
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.name(), QStringLiteral("application-x-executable"));
}

TEST_F(MenuTest, MenusAndWindowsAreDrawnInOneFace) {
  const QWidget* button = Child(kTreeProcedure).Form()->ControlWidget(kUserDefinedButton);
  ASSERT_NE(button, nullptr);
  // QFontInfo gives the family that is really used for drawing, which can differ from the one the
  // font asks for. The tree window's button sets the measure for the menu bar, the file menu and a
  // message box that is never shown.
  const QString windows = QFontInfo(button->font()).family();
  EXPECT_EQ(QFontInfo(Frame().menuBar()->font()).family(), windows);
  EXPECT_EQ(QFontInfo(Frame().Menus().Action(kFileMenu)->menu()->font()).family(), windows);
  QMessageBox box;
  EXPECT_EQ(QFontInfo(box.font()).family(), windows);
}

// The two ways a person hides the tree window: its hide button and its close box.
enum class HideBy { HideButton, CloseBox };

class TreeHidingTest : public MenuTest, public ::testing::WithParamInterface<HideBy> {};

TEST_P(TreeHidingTest, HidesTheTreeAndRestaurarArbolBringsItBack) {
  // Both ways must end in the same state, so only this first step differs and the rest of the test
  // is shared.
  if (GetParam() == HideBy::HideButton) {
    auto* hide =
        dynamic_cast<QPushButton*>(Child(kTreeProcedure).Form()->ControlWidget(kHideTreeButton));
    ASSERT_NE(hide, nullptr);
    QTest::mouseClick(hide, Qt::LeftButton);
  } else {
    Child(kTreeProcedure).SubWindow()->close();
  }
  // The frame hears of the hiding after the tree window has gone, so its menu entry follows a
  // moment later.
  QAction* restore = Frame().Menus().Action(kArchivoRestaurarArbol);
  ASSERT_TRUE(program_->WaitFor([&] { return !TreeShown() && restore->isEnabled(); }));
  EXPECT_NE(program_->Window(kTreeProcedure), 0u) << "the tree window is hidden, not closed";

  QMenuBar* bar = Frame().menuBar();
  QAction* file_title = Frame().Menus().Action(kFileMenu);
  QMenu* file = file_title->menu();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_title).center());
  ASSERT_TRUE(program_->WaitFor([&] { return file->isVisible(); }));
  // "&Restaurar Arbol" shares its mnemonic with "Configurar Imp&resora": the keyboard walks there.
  for (int step = 0; step < 8 && file->activeAction() != restore; ++step)
    QTest::keyClick(file, Qt::Key_Down);
  // The walk gives up after 8 steps. Without this check Return would choose whichever entry is
  // active then.
  ASSERT_EQ(file->activeAction(), restore);
  QTest::keyClick(file, Qt::Key_Return);
  EXPECT_TRUE(program_->WaitFor([&] { return TreeShown(); }));
  EXPECT_EQ(RowTexts().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Ways, TreeHidingTest,
                         ::testing::Values(HideBy::HideButton, HideBy::CloseBox),
                         [](const ::testing::TestParamInfo<HideBy>& way) {
                           // googletest puts this text into the test's name, so it may hold only
                           // letters, digits and underscores and must differ for each value.
                           return way.param == HideBy::HideButton ? "HideButton" : "CloseBox";
                         });

TEST_F(MenuTest, AFoundRowUnderAContractedHeadingMarksTheHeading) {
  auto* find = Child(kTreeProcedure).Form()->ControlWidget(kLocFind);
  ASSERT_NE(find, nullptr);
  find->setFocus();
  // The text is typed into the search field and confirmed with Return. The row it finds lies under
  // the contracted "Ayuda", so the list cannot show it and marks the heading in its place.
  QTest::keyClicks(find, QStringLiteral("Registro"));
  QTest::keyClick(find, Qt::Key_Return);
  const int ayuda = RowIndex(QStringLiteral("Ayuda"));
  ASSERT_EQ(ayuda, 2) << "the last of the contracted tree's three rows";
  // MarkedRow holds a row's number, not its place in the list, so the heading's place is turned
  // into its number before the two are compared.
  ASSERT_TRUE(
      program_->WaitFor([&] { return Tree().MarkedRow() == Tree().Rows().RowAt(ayuda).number; }));
  ASSERT_TRUE(program_->Settle());
  EXPECT_EQ(RowTexts().size(), 3u) << "the search changes no row's level";
  EXPECT_TRUE(
      Tree().viewport()->rect().contains(Tree().visualRect(Tree().model()->index(ayuda, 0))));
  const QImage shown = Tree().viewport()->grab().toImage();
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  EXPECT_TRUE(Frame().grab().save(QStringLiteral(TOBRI_SCREENSHOT_DIR "/menu-search.png"), "PNG"));
  // Samples the colour near the right end of a row at half its height. The list is grabbed in
  // device pixels, hence the scaling. The marked heading must differ there from "Vestana", which
  // is not marked.
  const auto right_of = [&](int index) {
    const QRect row = Tree().visualRect(Tree().model()->index(index, 0));
    return shown.pixelColor(QPoint(row.right() - 2, row.center().y()) *
                            Tree().viewport()->devicePixelRatio());
  };
  EXPECT_NE(right_of(ayuda), right_of(RowIndex(QStringLiteral("Vestana"))));
}

TEST_F(MenuTest, AFoundRowBecomesTheFirstRowTheListShows) {
  QMdiSubWindow* window = Child(kTreeProcedure).SubWindow();
  // At half its height the window is too low for the 15 rows of the expanded tree, so the list has
  // to scroll to bring the found row to the top.
  window->resize(window->width(), window->height() / 2);
  auto* expand =
      dynamic_cast<QPushButton*>(Child(kTreeProcedure).Form()->ControlWidget(kExpandAllButton));
  ASSERT_NE(expand, nullptr);
  QTest::mouseClick(expand, Qt::LeftButton);
  ASSERT_TRUE(program_->WaitFor([&] { return RowTexts().size() == 15u; }));
  auto* find = Child(kTreeProcedure).Form()->ControlWidget(kLocFind);
  find->setFocus();
  // The lower-case beginning of the text is enough to find "Instalación de Archivos".
  QTest::keyClicks(find, QStringLiteral("instal"));
  QTest::keyClick(find, Qt::Key_Return);
  const int found = RowIndex(QString::fromUtf8("Instalaci\u00f3n de Archivos"));
  ASSERT_EQ(found, 2) << "the expanded tree's third row";
  ASSERT_TRUE(program_->WaitFor([&] { return Tree().currentIndex().row() == found; }));
  ASSERT_TRUE(program_->Settle());
  // The point lies just inside the top left corner of the list, so the row there is the first one
  // shown. The scroll bar must have moved as well, because the found row is the third and without
  // scrolling the first would stand there.
  EXPECT_EQ(Tree().indexAt(QPoint(4, 2)).row(), found);
  EXPECT_GT(Tree().verticalScrollBar()->value(), 0);
}

TEST_F(MenuTest, AfterMosaicoAndCascadaTheTreeListFitsTheTreeWindow) {
  const int section = RowIndex(QStringLiteral("Vestana"));
  ASSERT_EQ(section, 1) << "the second of the contracted tree's three rows";
  QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().BoxRect(section).center());
  ASSERT_TRUE(
      program_->WaitFor([&] { return RowIndex(QStringLiteral("Consulta de Empleados")) >= 0; }));
  ASSERT_TRUE(program_->Settle());
  const int option = RowIndex(QStringLiteral("Consulta de Empleados"));
  QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, {},
                     Tree().visualRect(Tree().model()->index(option, 0)).center());
  ASSERT_TRUE(program_->WaitFor([&] { return program_->Window(kEmployeesProcedure) != 0; }));
  // The person gave the tree window a size of their own first.
  QMdiSubWindow& window = *Child(kTreeProcedure).SubWindow();
  window.resize(window.width() + 40, window.height() * 2 / 3);
  ASSERT_TRUE(program_->Settle());

  // The tree controller keeps the list 9 units narrower than its window and ends it the resized
  // window's margin above the window's bottom edge.
  const auto list_fits = [&]() -> ::testing::AssertionResult {
    const qtdisplay::FormWidget& form = *Child(kTreeProcedure).Form();
    // The rule is kept in window units, so the form's size is converted to units, the list's size
    // is worked out there, and the result is converted back to pixels. A window 300 units wide
    // calls for a list 291 units wide.
    const rt::Size window_size = form.Units().Units(form.size());
    const int height = TreeListHeight(window_size.height, kTreeListTop, kResizedListMargin);
    const QSize expected = form.Units().Pixels(rt::Size{window_size.width - 9, height});
    if (Tree().size() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "list " << Tree().width() << "x" << Tree().height() << " in a window of "
           << form.width() << "x" << form.height();
  };
  ASSERT_TRUE(list_fits());
  // Each arrangement is chosen twice, so that the list is also checked when the one follows the
  // other in either order.
  for (const int arrangement : {kTile, kCascade, kTile, kCascade}) {
    Frame().Menus().Action(arrangement)->trigger();
    ASSERT_TRUE(program_->Settle());
    EXPECT_TRUE(list_fits()) << (arrangement == kTile ? "Mosaico" : "Cascada");
  }
}

// Answers null while no message box is visible, so a wait can ask it again and again. Boxes that
// exist without being shown are passed over.
QMessageBox* OpenMessageBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
      return box;
  }
  return nullptr;
}

TEST_F(MenuTest, AltF12OnTheTreeOffersTheSecurityDefinitionAsAKeyboardDialog) {
  auto* find = Child(kTreeProcedure).Form()->ControlWidget(kLocFind);
  ASSERT_NE(find, nullptr);
  find->setFocus();
  QTest::keyClick(find, Qt::Key_F12, Qt::AltModifier);
  QMessageBox* prompt = nullptr;
  ASSERT_TRUE(program_->WaitFor([&] { return (prompt = OpenMessageBox()) != nullptr; }));
  EXPECT_EQ(prompt->windowTitle(), QStringLiteral("TOBRI VERSION 1.0 Demo"));
  EXPECT_EQ(
      prompt->text(),
      QStringLiteral("Define Seguridad en TOBRI\n para el Procedimiento :\n ? Tobri:TreeApp"));
  EXPECT_EQ(prompt->icon(), QMessageBox::Information);
  // With Cancel as the default, Return alone does not go on to the security definition.
  EXPECT_EQ(prompt->defaultButton(), prompt->button(QMessageBox::Cancel));
  QTest::mouseClick(prompt->button(QMessageBox::Yes), Qt::LeftButton);

  rt::WindowId definition = 0;
  // The window's id is stored while waiting. The painting is asked for only once the window
  // exists, because before that the other windows alone could satisfy it.
  ASSERT_TRUE(program_->WaitFor([&] {
    return (definition = program_->Window("KEV045")) != 0 &&
           program_->GetScreen().EveryWindowPainted();
  }));
  ASSERT_TRUE(program_->Settle());
  // This window has a dialog as its shell, where the tree window has a sub-window in the frame's
  // area.
  auto* dialog = qobject_cast<QDialog*>(program_->GetScreen().Child(definition)->Shell());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Definici\u00f3n de Seguridad"));
  qtdisplay::FormWidget& form = *program_->GetScreen().Child(definition)->Form();
  for (int field :
       {kev55::kDefinitionRulesFlag, kev55::kDefinitionGroups, kev55::kDefinitionControls,
        kev55::kDefinitionRestriction, kev55::kDefinitionSave, kev55::kDefinitionCancel}) {
    QWidget* control = form.ControlWidget(field);
    ASSERT_NE(control, nullptr) << field;
    EXPECT_TRUE(control->isVisible()) << field;
    // The Tab bit of the focus policy decides whether the Tab key stops at a control; a control
    // that takes only clicks would fail here.
    EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << "not reachable by keyboard: " << field;
    EXPECT_FALSE(control->accessibleName().isEmpty()) << field;
  }
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  EXPECT_TRUE(
      dialog->grab().save(QStringLiteral(TOBRI_SCREENSHOT_DIR "/security-definition.png"), "PNG"));

  auto* cancel = qobject_cast<QPushButton*>(form.ControlWidget(kev55::kDefinitionCancel));
  ASSERT_NE(cancel, nullptr);
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(program_->WaitFor([&] { return program_->Window("KEV045") == 0; }));
  EXPECT_TRUE(TreeShown());
}

TEST_F(MenuTest, AltF11OnTheFrameShowsTheProcedureRecordUntilItIsClosed) {
  // The key is sent to the frame itself, not to a control of the tree window as in the test of
  // Alt+F12.
  QTest::keyClick(&Frame(), Qt::Key_F11, Qt::AltModifier);
  rt::WindowId record = 0;
  ASSERT_TRUE(program_->WaitFor([&] {
    return (record = program_->Window("O_TRAERTF")) != 0 &&
           program_->GetScreen().EveryWindowPainted();
  }));
  ASSERT_TRUE(program_->Settle());
  auto* dialog = qobject_cast<QDialog*>(program_->GetScreen().Child(record)->Shell());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Registro del Procedimiento"));
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  EXPECT_TRUE(
      dialog->grab().save(QStringLiteral(TOBRI_SCREENSHOT_DIR "/procedure-record.png"), "PNG"));
  auto* close = qobject_cast<QPushButton*>(
      program_->GetScreen().Child(record)->Form()->ControlWidget(kev55::kRecordClose));
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(program_->WaitFor([&] { return program_->Window("O_TRAERTF") == 0; }));
}

// The demo's guest, whose group's rules hide "Definidos por Usuario" and disable "Configurar
// Imp&resora".
class GuestMenuTest : public MenuTest {
 protected:
  // Replaces the administrator's login of MenuTest rather than adding to it, so the program is
  // started once. The checks of TearDown apply unchanged.
  void SetUp() override { StartAs("guest", "INV"); }
};

TEST_F(GuestMenuTest, AHiddenControlIsLeftOutAndADisabledEntryCannotBeChosen) {
  QWidget* definidos = Child(kTreeProcedure).Form()->ControlWidget(kUserDefinedButton);
  ASSERT_NE(definidos, nullptr);
  EXPECT_FALSE(definidos->isVisible());
  auto* expand =
      dynamic_cast<QPushButton*>(Child(kTreeProcedure).Form()->ControlWidget(kExpandAllButton));
  ASSERT_NE(expand, nullptr);
  EXPECT_TRUE(expand->isVisible());
  EXPECT_TRUE(expand->isEnabled());

  QMenuBar* bar = Frame().menuBar();
  QAction* file_title = Frame().Menus().Action(kFileMenu);
  QMenu* file = file_title->menu();
  QAction* print_setup = Frame().Menus().Action(kPrintSetup);
  EXPECT_TRUE(print_setup->isVisible());
  EXPECT_FALSE(print_setup->isEnabled());
  EXPECT_TRUE(Frame().Menus().Action(kExit)->isEnabled());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_title).center());
  ASSERT_TRUE(program_->WaitFor([&] { return file->isVisible(); }));
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  EXPECT_TRUE(Frame().grab().save(QStringLiteral(TOBRI_SCREENSHOT_DIR "/menu-guest.png"), "PNG"));
  EXPECT_TRUE(
      file->grab().save(QStringLiteral(TOBRI_SCREENSHOT_DIR "/menu-guest-file.png"), "PNG"));
  // The click lands on the disabled entry. Settling afterwards gives a dialog the time to appear,
  // so the search below does not pass merely because it came too early.
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print_setup).center());
  ASSERT_TRUE(program_->Settle());
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(qobject_cast<const QDialog*>(widget) != nullptr && widget->isVisible())
        << "a dialog opened: " << widget->objectName().toStdString();
  }
  // A click on a disabled entry does not choose anything, so Escape puts the menu away before
  // TearDown closes the frame.
  QTest::keyClick(file, Qt::Key_Escape);
}

}  // namespace
}  // namespace tobri::testing
