// The wallpaper fills the area at the size the area has when it paints, whatever size its first
// paint was prepared for.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "platform/qt/images.h"
#include "platform/qt/wallpaper_area.h"

namespace qtdisplay {
namespace {

void ExpectDrawnAsScaled(WallpaperArea& area, const QImage& wallpaper) {
  const QImage drawn = area.viewport()->grab().toImage();
  const QImage expected =
      wallpaper.scaled(area.viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  ASSERT_EQ(drawn.size(), expected.size());
  for (const QPoint at : {QPoint(1, 1), QPoint(drawn.width() / 2, drawn.height() / 2),
                          QPoint(drawn.width() - 2, drawn.height() - 2)}) {
    SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
    EXPECT_EQ(QColor(drawn.pixel(at)), QColor(expected.pixel(at)));
  }
}

TEST(WallpaperAreaTest, TheWallpaperIsScaledToTheSizeTheAreaPaintsAt) {
  Images images;
  const QImage wallpaper = images.Image("wallpaper.jpg").get();
  ASSERT_FALSE(wallpaper.isNull());
  for (const QSize shown : {QSize(200, 120), QSize(310, 90)}) {
    SCOPED_TRACE(testing::Message() << shown.width() << "x" << shown.height());
    WallpaperArea area(nullptr);
    area.SetWallpaper(images.Image("wallpaper.jpg"));
    area.resize(200, 120);
    area.PrepareFirstPaint();
    area.resize(shown);
    area.show();
    ExpectDrawnAsScaled(area, wallpaper);
    // A later size is scaled again.
    area.resize(150, 260);
    ExpectDrawnAsScaled(area, wallpaper);
  }
}

TEST(WallpaperAreaTest, WithoutAWallpaperTheAreaKeepsItsPlainBackground) {
  Images images;
  WallpaperArea area(nullptr);
  area.SetWallpaper(images.Image("missing.jpg"));
  area.resize(120, 80);
  area.PrepareFirstPaint();
  area.show();
  EXPECT_EQ(area.viewport()->grab().toImage().pixel(5, 5), area.background().color().rgb());
}

}  // namespace
}  // namespace qtdisplay
