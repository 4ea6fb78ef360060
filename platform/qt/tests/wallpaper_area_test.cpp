// The wallpaper covers the area at the size the area has when it paints, whatever size its first
// paint was prepared for, and keeps its proportions.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <future>

#include "platform/qt/images.h"
#include "platform/qt/wallpaper_area.h"

namespace qtdisplay {
namespace {

// Twice as wide as high: blue, with a red square in the middle.
std::shared_future<QImage> SquareOnAWideGround() {
  QImage wallpaper(200, 100, QImage::Format_RGB32);
  wallpaper.fill(Qt::blue);
  QPainter(&wallpaper).fillRect(50, 0, 100, 100, Qt::red);
  std::promise<QImage> ready;
  ready.set_value(wallpaper);
  return ready.get_future().share();
}

struct Seen {
  QPoint at;
  Qt::GlobalColor colour;
};

void ExpectDrawn(WallpaperArea& area, QSize size, std::initializer_list<Seen> seen) {
  area.resize(size);
  const QImage drawn = area.viewport()->grab().toImage();
  ASSERT_EQ(drawn.size(), area.viewport()->size());
  for (const Seen& point : seen) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at "
                                    << point.at.x() << "," << point.at.y());
    const QColor colour(drawn.pixel(point.at));
    EXPECT_EQ(colour.red() > 128, point.colour == Qt::red);
    EXPECT_EQ(colour.blue() > 128, point.colour == Qt::blue);
  }
}

TEST(WallpaperAreaTest, TheWallpaperCoversTheAreaKeepingItsProportions) {
  for (const QSize prepared : {QSize(200, 120), QSize(200, 200)}) {
    SCOPED_TRACE(testing::Message()
                 << "prepared for " << prepared.width() << "x" << prepared.height());
    WallpaperArea area(nullptr);
    area.SetWallpaper(SquareOnAWideGround());
    area.resize(prepared);
    area.PrepareFirstPaint();
    area.show();
    // A square area shows only the middle of the wallpaper: stretched, its sides would be blue.
    ExpectDrawn(area, {200, 200},
                {{{4, 100}, Qt::red}, {{100, 100}, Qt::red}, {{195, 100}, Qt::red}});
    // A wide one shows the whole width, cut at the top and bottom.
    ExpectDrawn(area, {400, 100},
                {{{40, 50}, Qt::blue}, {{200, 50}, Qt::red}, {{360, 50}, Qt::blue}});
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
