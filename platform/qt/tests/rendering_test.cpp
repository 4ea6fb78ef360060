// Snapshots show as the widgets a desktop user expects, at their dialog-unit places.
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "platform/qt/check_control.h"
#include "platform/qt/colours.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/fonts.h"
#include "platform/qt/status_zones.h"
#include "platform/qt/tests/display_fixture.h"

namespace qtdisplay::testing {
namespace {

// Expected places are worked out with the same dialog-unit conversion that the form uses, so the
// numbers below are those of EveryControlWindow and hold whatever pixel size the font turns out to
// have.
TEST_F(DisplayTest, ControlsStandAtTheirDialogUnitsInTheWindowFont) {
  // The family, size and weight repeat the window's own font; units built from another font would
  // make every expected rectangle differ.
  const DialogUnits units(FontFor({"MS Sans Serif", 8, 400}, QApplication::font()));
  EXPECT_EQ(Form().Units().AverageWidth(), units.AverageWidth());
  EXPECT_EQ(Form().Units().Height(), units.Height());
  EXPECT_EQ(Control<TreeListControl>(kTree).geometry(),
            QRect(units.PixelsX(4), units.PixelsY(73), units.PixelsX(203), units.PixelsY(170)));
  EXPECT_EQ(Control<QPushButton>(kAsk).geometry(),
            QRect(units.PixelsX(3), units.PixelsY(58), units.PixelsX(205), units.PixelsY(14)));
  // A default size is the control's own.
  auto& check = Control<CheckControl>(kExact);
  // EveryControlWindow gives this check box a position, {191, 19}, but no width or height, so it
  // must take the size its hint asks for.
  EXPECT_EQ(check.size(), check.sizeHint());
  EXPECT_EQ(Form().size(), units.Pixels(rt::Size{211, 262}));
}

TEST_F(DisplayTest, EveryControlShowsAsItsKind) {
  // The ampersand stays in the text because Qt reads it as the shortcut mark; it is drawn as an
  // underline, not as a character.
  EXPECT_EQ(Control<QPushButton>(kSelectFifth).text(), QStringLiteral("&Expandir Todo"));
  EXPECT_FALSE(Control<QPushButton>(kSelectFifth).icon().isNull());
  EXPECT_EQ(Control<QPushButton>(kSelectFifth).iconSize(), QSize(20, 20));
  // This button names missing.ico, which yields a null icon while the button itself still shows.
  EXPECT_TRUE(Control<QPushButton>(kMissingIcon).icon().isNull());
  EXPECT_EQ(Control<QPushButton>(kIconOnly).text(), QString());
  EXPECT_EQ(Control<CheckControl>(kExact).text(), QStringLiteral("Exactamente"));
  EXPECT_EQ(Control<QLabel>(kPrompt).text(),
            QStringLiteral("Doble clic o Intro abre la opci\u00f3n"));
  auto& sheet = Control<QTabWidget>(kSheet);
  EXPECT_EQ(sheet.count(), 1);
  auto& options = Control<QComboBox>(kOptions);
  // The drop list is bound to the same queue as the tree but counts its contracted rows too: 15
  // items here against 11 rows in the tree.
  EXPECT_EQ(options.count(), 15);
  EXPECT_EQ(options.itemText(0), QStringLiteral("Administraci\u00f3n"));
  EXPECT_EQ(options.maxVisibleItems(), 35);
  // A list popup, the kind that shows no more rows than that.
  QStyleOptionComboBox option;
  option.initFrom(&options);
  EXPECT_EQ(options.style()->styleHint(QStyle::SH_ComboBox_Popup, &option, &options), 0);
  // In Qt a widget is visible only if its ancestors are, so this also proves that the tab and the
  // sheet holding the entry are showing.
  EXPECT_TRUE(Control<QLineEdit>(kFind).isVisible());
  EXPECT_TRUE(options.isVisible());
}

TEST_F(DisplayTest, TheTreeShowsItsVisibleRowsWithTheirOwnColoursAndTheColumnTip) {
  TreeListControl& tree = Tree();
  // Rows 2 and 3 lie under the contracted row 1, rows 10 and 11 under the contracted row 9.
  std::vector<int> shown;
  // RowAt takes a position among the shown rows, while its number is the row's one-based place in
  // the queue: position 1 holds row 4.
  for (int i = 0; i < tree.Rows().rowCount(); ++i) shown.push_back(tree.Rows().RowAt(i).number);
  EXPECT_EQ(shown, (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15}));
  // Box positions count shown rows. Position 0 is row 1, which has rows beneath it and so a box;
  // position 3 is row 6, a leaf without one. Positions 1 and 2 are rows 4 and 5, at levels 1 and
  // 2, so the second box stands further right.
  EXPECT_FALSE(tree.BoxRect(0).isEmpty());
  EXPECT_TRUE(tree.BoxRect(3).isEmpty());
  EXPECT_GT(tree.BoxRect(2).left(), tree.BoxRect(1).left());
  // IndexOf turns queue row 5 into its shown position, 2, because rows 2 and 3 are hidden above
  // it.
  const QModelIndex fifth = tree.model()->index(tree.Rows().IndexOf(5), 0);
  // The tip is the quoted part of the list's format string.
  EXPECT_EQ(fifth.data(Qt::ToolTipRole).toString(), QStringLiteral("Nombre del Procedimiento"));
  EXPECT_EQ(ColourFrom(tree.Rows().RowAt(fifth.row()).row.normal_background),
            QColor(0xFF, 0xFF, 0xC0));
  EXPECT_TRUE(tree.font().bold());
  // The family is compared with what FamilyFor gives for Arial, since the machine may have to
  // substitute another font.
  EXPECT_EQ(QFontInfo(tree.font()).family(), FamilyFor("Arial"));

  const QImage row = tree.viewport()->grab(tree.visualRect(fifth)).toImage();
  // The sample is taken two pixels from the right edge at half height, where background rather
  // than text is expected, to prove the colour is really painted and not just held in the model.
  EXPECT_EQ(QColor(row.pixel(row.width() - 2, row.height() / 2)), QColor(0xFF, 0xFF, 0xC0));
  const QPixmap cursor = tree.viewport()->cursor().pixmap();
  EXPECT_EQ(cursor.size(), QSize(32, 32));
  EXPECT_EQ(tree.viewport()->cursor().hotSpot(), QPoint(8, 1));
}

// What a screen reader hears of a widget.
QString Heard(QObject* widget, QAccessible::Text text = QAccessible::Name) {
  // A widget without an accessible interface gives "(none)", so a comparison fails with a readable
  // message instead of dereferencing null.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  return iface == nullptr ? QStringLiteral("(none)") : iface->text(text);
}

TEST_F(DisplayTest, ScreenReadersHearWhatAPersonSeesOfEachControl) {
  EXPECT_EQ(Heard(&Control<QPushButton>(kSelectFifth)), QStringLiteral("Expandir Todo"));
  // This button has no text, so its help text serves as both its name and its tip.
  EXPECT_EQ(Heard(&Control<QPushButton>(kIconOnly)), QStringLiteral("Ocultar Arbol"));
  EXPECT_EQ(Control<QPushButton>(kIconOnly).toolTip(), QStringLiteral("Ocultar Arbol"));
  EXPECT_EQ(Heard(&Control<QLineEdit>(kFind)), QStringLiteral("Buscar"));
  EXPECT_EQ(Control<QLineEdit>(kFind).toolTip(), QStringLiteral("Buscar"));
  // With a text of its own the check box uses that as its name, and its help moves to the
  // description.
  EXPECT_EQ(Heard(&Control<CheckControl>(kExact)), QStringLiteral("Exactamente"));
  EXPECT_EQ(Heard(&Control<CheckControl>(kExact), QAccessible::Description),
            QStringLiteral("Buscar Exactamente"));
  EXPECT_EQ(Heard(&Tree()), QStringLiteral("Opciones"));
  EXPECT_EQ(Heard(&Control<QLabel>(kPrompt)),
            QStringLiteral("Doble clic o Intro abre la opci\u00f3n"));
  // The tab page has only an accessible name, which Qt keeps on the tab bar by index rather than
  // on the page widget.
  EXPECT_EQ(Control<QTabWidget>(kSheet).tabBar()->accessibleTabName(0),
            QStringLiteral("Buscar Opciones"));
  // Internal names stay the widgets' object names, which no reader speaks.
  EXPECT_EQ(Tree().objectName(), QStringLiteral("LIST1"));
}

TEST_F(DisplayTest, WindowsAndStatusZonesAreNamed) {
  QAccessibleInterface* child = QAccessible::queryAccessibleInterface(Every().Shell());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->role(), QAccessible::Window);
  EXPECT_EQ(child->text(QAccessible::Name), QStringLiteral("Todos los controles"));
  EXPECT_EQ(Heard(&Frame()), QStringLiteral("Prueba del display"));
  EXPECT_EQ(Heard(Frame().statusBar()), QStringLiteral("Barra de estado"));
  // A zone with text is read as that text. An empty one is named by its place counted from one, so
  // index 3 is zone 4.
  EXPECT_EQ(Heard(Frame().Zones().Zone(0)), QStringLiteral("Listo"));
  EXPECT_EQ(Heard(Frame().Zones().Zone(3)), QStringLiteral("Zona de estado 4"));
}

TEST_F(DisplayTest, TheFrameShowsItsMenusStatusBarIconAndWallpaper) {
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Prueba del display"));
  EXPECT_FALSE(Frame().windowIcon().isNull());
  QStringList titles;
  for (QAction* menu : Frame().menuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&Archivo", "&Edici\u00f3n", "&Ventana", "Ay&uda"}));
  QMenu* file = Frame().Menus().Action(kFileMenu)->menu();
  int separators = 0;
  // Each separator adds one, as the bool converts to 1; the two stand around the print setup
  // entry.
  for (QAction* entry : file->actions()) separators += entry->isSeparator();
  EXPECT_EQ(separators, 2);
  EXPECT_EQ(Frame().Menus().Action(kPrintSetup)->statusTip(), QStringLiteral("Setup Printer"));

  // TestFrame names no font, so its zones are measured with the application's.
  const DialogUnits units(QApplication::font());
  ASSERT_NE(Frame().Zones().Zone(3), nullptr);
  EXPECT_EQ(Frame().Zones().Zone(0)->text(), QStringLiteral("Listo"));
  EXPECT_EQ(Frame().Zones().Zone(1)->width(), units.PixelsX(80));
  EXPECT_EQ(Frame().Zones().Zone(2)->width(), units.PixelsX(120));
  EXPECT_EQ(Frame().Zones().Zone(3)->width(), units.PixelsX(45));
  // The first zone's width is -1 and it takes what the others leave: 330 - (80 + 120 + 45) = 85
  // units before margins, well above 45.
  EXPECT_GT(Frame().Zones().Zone(0)->width(), units.PixelsX(45));

  // The wallpaper's top-left corner is dark blue; the area without one would be grey.
  const QImage area = Frame().Area().viewport()->grab().toImage();
  // The limits are loose because JPEG does not keep exact colours. A grey has equal red and blue,
  // so it could not pass both checks.
  const QColor corner(area.pixel(1, 1));
  EXPECT_GT(corner.blue(), 100);
  EXPECT_LT(corner.red(), 60);
}

TEST(StatusZonesTest, ALongTextStaysInItsZone) {
  // The zones of the program's frame, which leave the first one little room.
  const DialogUnits units(QApplication::font());
  QMainWindow frame;
  // At 319 units wide the three fixed zones, 245 together, leave at most 74 for the long text.
  frame.resize(units.PixelsX(319), 200);
  StatusZones zones(frame);
  rt::WindowSnapshot snapshot;
  snapshot.status_zones = {-1, 80, 120, 45};
  snapshot.status_texts = {"Ventana oculta: elija Archivo, Otra ventana", "", "", ""};
  zones.Show(snapshot, units);
  frame.show();
  // Zone geometry means little until the frame has been shown and laid out.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  EXPECT_EQ(zones.Zone(1)->width(), units.PixelsX(80));
  EXPECT_EQ(zones.Zone(2)->width(), units.PixelsX(120));
  EXPECT_EQ(zones.Zone(3)->width(), units.PixelsX(45));
  // Side by side, all of them inside the bar: the long text is cut, not pushing the others out.
  for (std::size_t zone = 0; zone < 3; ++zone) {
    // QRect::right() is the last pixel inside the rectangle, so neighbours that merely touch still
    // satisfy the strict comparison.
    EXPECT_LT(zones.Zone(zone)->geometry().right(), zones.Zone(zone + 1)->geometry().left())
        << zone;
  }
  EXPECT_LE(zones.Zone(3)->geometry().right(), frame.statusBar()->width());
}

TEST(StatusZonesTest, AFrameWithoutZonesHasNoStatusBar) {
  QMainWindow frame;
  StatusZones zones(frame);
  zones.Show(rt::WindowSnapshot{}, DialogUnits(6, 13));
  // The bar is looked up with findChild because QMainWindow::statusBar() would create one, and the
  // test would then find its own bar.
  EXPECT_EQ(frame.findChild<QStatusBar*>(), nullptr);
  EXPECT_EQ(zones.Zone(0), nullptr);
}

TEST_F(DisplayTest, AHighlightedMenuEntryShowsItsStatusText) {
  QMenuBar* bar = Frame().menuBar();
  QAction* file_title = Frame().Menus().Action(kFileMenu);
  QMenu* file = file_title->menu();
  // The click goes to the bar, at the middle of the title's rectangle, because menu titles are
  // actions and not widgets.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file_title).center());
  ASSERT_TRUE(program_->WaitFor([&] { return file->isVisible(); }));
  // The keyboard highlights the first entry; a mouse hover depends on where earlier tests left the
  // pointer.
  QTest::keyClick(file, Qt::Key_Down);
  ASSERT_EQ(file->activeAction(), Frame().Menus().Action(kAnother));
  EXPECT_TRUE(program_->WaitFor([&] {
    return Frame().statusBar()->currentMessage() == QStringLiteral("Abre otra ventana");
  }));
  // An open popup keeps mouse and keyboard input to itself, so it is closed before the test ends.
  file->hide();
}

TEST_F(DisplayTest, AScreenshotOfTheTestWindowsIsWritten) {
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(TOBRI_SCREENSHOT_DIR)));
  const QString path = QStringLiteral(TOBRI_SCREENSHOT_DIR "/qt_display_test.png");
  // An image left by an earlier run must not pass for this one if saving fails.
  QFile::remove(path);
  ASSERT_TRUE(Frame().grab().save(path, "PNG"));
  const QImage written(path);
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), Frame().size() * Frame().devicePixelRatio());
  // The window's own background (E3DEC8: red C8, green DE, blue E3) shows inside the child.
  const QPoint inside = Form().mapTo(&Frame(), QPoint(Form().width() - 3, Form().height() - 3));
  // The point lies three pixels in from the form's bottom right corner. The lowest control ends at
  // 204 by 258 units in a form of 211 by 262, so nothing covers the background there.
  EXPECT_EQ(QColor(written.pixel(inside)), QColor(0xC8, 0xDE, 0xE3));
}

}  // namespace
}  // namespace qtdisplay::testing
