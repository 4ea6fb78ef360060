// Images come from the program's resources; a missing one draws as nothing and is traced once.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/qt/images.h"
#include "platform/testing/trace_capture.h"

namespace qtdisplay {
namespace {

TEST(ImagesTest, NamesMatchWithoutRegardToCase) {
  Images images;
  EXPECT_EQ(images.Pixmap("plus.ico").size(), QSize(20, 20));
  EXPECT_EQ(images.Pixmap("PLUS.ICO").size(), QSize(20, 20));
  EXPECT_EQ(images.Pixmap("Wallpaper.JPG").size(), QSize(240, 156));
}

TEST(ImagesTest, ImagesDecodedInTheBackgroundAreTheImagesAskedFor) {
  Images on_demand;
  Images decoded;
  decoded.DecodeAllInBackground();
  for (const char* name : {"PLUS.ICO", "hand.cur", "wallpaper.jpg"}) {
    SCOPED_TRACE(name);
    const QImage expected = on_demand.Pixmap(name).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(decoded.Pixmap(name).toImage(), expected);
  }
  EXPECT_EQ(decoded.Cursor("hand.cur")->hotSpot(), QPoint(8, 1));
  EXPECT_TRUE(decoded.Pixmap("missing.ico").isNull());
}

TEST(ImagesTest, ACursorKeepsItsHotSpot) {
  Images images;
  const auto cursor = images.Cursor("hand.cur");
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(cursor->hotSpot(), QPoint(8, 1));
  EXPECT_EQ(cursor->pixmap().size(), QSize(32, 32));
  // Any other image points with its corner.
  EXPECT_EQ(images.Cursor("plus.ico")->hotSpot(), QPoint(0, 0));
}

TEST(ImagesTest, OnlyACursorFileHasAHotSpot) {
  QFile cursor(QStringLiteral(":/images/hand.cur"));
  ASSERT_TRUE(cursor.open(QIODevice::ReadOnly));
  EXPECT_EQ(CursorHotSpot(cursor.readAll()), QPoint(8, 1));
  QFile icon(QStringLiteral(":/images/plus.ico"));
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  EXPECT_EQ(CursorHotSpot(icon.readAll()), std::nullopt);
  EXPECT_EQ(CursorHotSpot(QByteArray("\0\0\2\0", 4)), std::nullopt);
}

// Whether or not the program's images were decoded in the background, an image that is missing or
// cannot be decoded draws as nothing and the trace says so once.
class NothingToDrawTest : public testing::TestWithParam<bool> {};

TEST_P(NothingToDrawTest, IsNothingAndIsTracedOnce) {
  test_support::TraceCapture trace;
  trace.Open();
  {
    Images images;
    if (GetParam()) images.DecodeAllInBackground();
    for (const char* name : {"missing.ico", "BROKEN.jpg"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(images.Pixmap(name).isNull());
      EXPECT_TRUE(images.Icon(name).isNull());
      EXPECT_FALSE(images.Cursor(name).has_value());
      EXPECT_TRUE(images.Image(name).get().isNull());
    }
    EXPECT_TRUE(images.Pixmap("").isNull());
  }
  int missing = 0;
  int broken = 0;
  // The name as a window asked for it, or as the program's file has it.
  for (std::string line : trace.Lines()) {
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    missing += line.find("image missing missing.ico") != std::string::npos;
    broken += line.find("image missing broken.jpg") != std::string::npos;
  }
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(broken, 1);
}

INSTANTIATE_TEST_SUITE_P(Decoding, NothingToDrawTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& row) {
                           return row.param ? "InTheBackground" : "OnDemand";
                         });

}  // namespace
}  // namespace qtdisplay
