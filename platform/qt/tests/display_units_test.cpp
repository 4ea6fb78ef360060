// The display's own conversions: key codes, dialog units, colours, fonts and the echo filter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include "platform/qt/colours.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/echo_filter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/key_codes.h"
#include "platform/runtime/core/keycodes.h"
#include "platform/testing/table_rows.h"

namespace qtdisplay {
namespace {

using test_support::PrintTo;

// One row of the key table: a Qt key with its modifiers and the runtime code expected for it, 0
// when the key has none.
struct KeyCase {
  const char* name;
  int qt_key;
  Qt::KeyboardModifiers modifiers;
  int code;
};

class KeyCodeTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeTest, APressedKeyGetsTheRuntimesCode) {
  EXPECT_EQ(KeyCodeFor(GetParam().qt_key, GetParam().modifiers), GetParam().code);
}

// Both Enter keys must give the same code, although the keypad one carries a modifier. Ctrl and
// Shift are added to the letter's code as flags. Alt pressed alone gives 0, so holding it down
// does not count as a key of its own.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCodeTest,
    ::testing::Values(KeyCase{"AltF12", Qt::Key_F12, Qt::AltModifier, rt::key::AltF12},
                      KeyCase{"AltF11", Qt::Key_F11, Qt::AltModifier, rt::key::AltF11},
                      KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, rt::key::F1},
                      KeyCase{"Enter", Qt::Key_Return, Qt::NoModifier, rt::key::Enter},
                      KeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, rt::key::Enter},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, rt::key::Escape},
                      KeyCase{"CtrlShiftA", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
                              'A' | rt::key::CtrlPressed | rt::key::ShiftPressed},
                      KeyCase{"Digit", Qt::Key_7, Qt::NoModifier, '7'},
                      KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, 0x28},
                      KeyCase{"AltAlone", Qt::Key_Alt, Qt::AltModifier, 0},
                      KeyCase{"Unknown", Qt::Key_unknown, Qt::NoModifier, 0}),
    test_support::RowName);

TEST(DialogUnitsTest, AUnitIsAQuarterOfTheAverageWidthAndAnEighthOfTheHeight) {
  // With a width of 6 and a height of 13, 211 units across are 211 * 6 / 4 = 316.5, rounded up to
  // 317, and 371 down are 371 * 13 / 8 = 602.875, rounded to 603.
  const DialogUnits units(6, 13);
  EXPECT_EQ(units.PixelsX(4), 6);
  EXPECT_EQ(units.PixelsX(211), 317);
  EXPECT_EQ(units.PixelsY(8), 13);
  EXPECT_EQ(units.PixelsY(371), 603);
  EXPECT_EQ(units.Pixels(rt::Rect{4, 73, 203, 295}, QSize(1, 1)), QRect(6, 119, 305, 479));
  // A rectangle without a size takes the fallback size, which is already in pixels and is not
  // scaled; only the position is converted.
  EXPECT_EQ(units.Pixels(rt::Rect{191, 19}, QSize(80, 17)), QRect(287, 31, 80, 17));
}

TEST(DialogUnitsTest, SizesGoBackToTheSameUnits) {
  // The trip back works because a unit is wider than a pixel in these fonts: at width 5 it is 1.25
  // pixels, so rounding by half a pixel is 0.4 of a unit and still lands on the same one. A step
  // of 7 reaches each remainder of 4 and of 8.
  for (const auto& [width, height] : {std::pair{5, 11}, {6, 13}, {7, 15}, {9, 19}}) {
    const DialogUnits units(width, height);
    for (int du = 0; du < 400; du += 7) {
      EXPECT_EQ(units.UnitsX(units.PixelsX(du)), du) << width;
      EXPECT_EQ(units.UnitsY(units.PixelsY(du)), du) << height;
    }
  }
}

TEST(DialogUnitsTest, TheFontsMetricsGiveTheUnits) {
  const QFont font = FontFor({"Arial", 8, 400}, QApplication::font());
  const DialogUnits units(font);
  const QFontMetrics metrics(font);
  EXPECT_EQ(units.Height(), metrics.height());
  // Within a pixel of the old desktop's measure: the mean width of the 52 Latin letters.
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Halving after adding 1 rounds the mean to the nearest pixel: 338 pixels for 52 letters give
  // 13, then 14 / 2 = 7 for a mean of 6.5.
  EXPECT_NEAR(units.AverageWidth(), (letters / 26 + 1) / 2, 1);
}

TEST(ColourTest, TheLowByteIsRedAndNoColourIsNone) {
  // The bytes run blue, green, red from the top: in 0xE3DEC8 the low byte C8 is red, DE green and
  // E3 blue.
  EXPECT_EQ(ColourFrom(0xE3DEC8), QColor(0xC8, 0xDE, 0xE3));
  EXPECT_EQ(ColourFrom(0x0000FF), QColor(0xFF, 0, 0));
  EXPECT_EQ(ColourFrom(rt::kNoColour), std::nullopt);
}

TEST(FontTest, ArialAndMsSansSerifFallBackToAnInstalledFace) {
  const QString arial = FamilyFor("Arial");
  EXPECT_TRUE(QFontDatabase::hasFamily(arial)) << arial.toStdString();
  const QStringList installed = QFontDatabase::families();
  if (!installed.contains(QStringLiteral("Arial")) &&
      installed.contains(QStringLiteral("Liberation Sans"))) {
    EXPECT_EQ(arial, QStringLiteral("Liberation Sans"));
  }
  if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) {
    EXPECT_EQ(FamilyFor("MS Sans Serif"), arial);
  }
  EXPECT_EQ(FamilyFor("DejaVu Sans"), QStringLiteral("DejaVu Sans"));
  EXPECT_TRUE(QFontDatabase::hasFamily(FamilyFor("No Such Face")));
}

TEST(FontTest, ADefinitionGivesFacePointsAndWeight) {
  const QFont font = FontFor({"Arial", 8, 700}, QApplication::font());
  EXPECT_EQ(font.pointSize(), 8);
  EXPECT_TRUE(font.bold());
  // QFontInfo tells the family Qt really uses, so a silent substitution would fail here.
  EXPECT_EQ(QFontInfo(font).family(), FamilyFor("Arial"));
  // An empty definition keeps the family and size of the base font.
  const QFont kept = FontFor({}, QApplication::font());
  EXPECT_EQ(kept.family(), QApplication::font().family());
  EXPECT_EQ(kept.pointSize(), QApplication::font().pointSize());
}

TEST(EchoFilterTest, ThePersonsNewerValueStaysUntilTheWindowChangesIt) {
  EchoFilter<std::string> entry;
  // The first value shows even though it is empty: nothing has been shown before it.
  EXPECT_TRUE(entry.Shows(""));
  entry.Sent("p");
  entry.Sent("pr");
  // Published before the window saw the typing (a timer event): the screen keeps "pr".
  EXPECT_FALSE(entry.Shows(""));
  // The window's echo of the first key: still older than the screen.
  EXPECT_FALSE(entry.Shows("p"));
  // The echo has caught up with the typing, and the screen already holds this text.
  EXPECT_FALSE(entry.Shows("pr"));
  // The program sets a text of its own.
  EXPECT_TRUE(entry.Shows("Prestamos"));
  EXPECT_FALSE(entry.Shows("Prestamos"));
}

TEST(EchoFilterTest, AValueTheProgramSetsAfterRefusingInputShows) {
  EchoFilter<int> selection;
  EXPECT_TRUE(selection.Shows(0));
  selection.Sent(3);
  // The window answers the person's 3 with 5 and never echoes the 3, so 5 is its own choice and
  // must show.
  EXPECT_TRUE(selection.Shows(5));
  EXPECT_FALSE(selection.Shows(5));
  // The 3 sent earlier is forgotten once 5 has shown; otherwise this would be taken for a late
  // echo and the screen would stay on 5.
  EXPECT_TRUE(selection.Shows(3));
}

}  // namespace
}  // namespace qtdisplay
