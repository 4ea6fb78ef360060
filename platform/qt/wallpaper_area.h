#pragma once

#include <QImage>
#include <QMdiArea>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <future>

namespace qtdisplay {

// The frame's MDI area, with the wallpaper drawn scaled to fill it behind the child windows.
class WallpaperArea final : public QMdiArea {
 public:
  explicit WallpaperArea(std::function<void()> painted, QWidget* parent = nullptr);
  // The wallpaper may still be decoding; no wallpaper, or a null image, leaves the area's plain
  // background.
  void SetWallpaper(std::shared_future<QImage> wallpaper);
  // Starts scaling the wallpaper to the size the area has been laid out to, on a thread of its own,
  // while the rest of the frame is still being made: the first paint then finds it scaled.
  void PrepareFirstPaint();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  std::function<void()> painted_;
  std::shared_future<QImage> wallpaper_;
  QPixmap scaled_;
  // The wallpaper being scaled to pending_size_, for the next paint.
  std::future<QImage> pending_;
  QSize pending_size_;
};

}  // namespace qtdisplay
