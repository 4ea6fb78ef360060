#pragma once

#include <QMdiArea>
#include <QPixmap>
#include <functional>

namespace qtdisplay {

// The frame's MDI area, with the wallpaper drawn scaled to fill it behind the child windows.
class WallpaperArea final : public QMdiArea {
 public:
  explicit WallpaperArea(std::function<void()> painted, QWidget* parent = nullptr);
  // A null pixmap leaves the area's plain background.
  void SetWallpaper(const QPixmap& wallpaper);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> painted_;
  QPixmap wallpaper_;
  QPixmap scaled_;
};

}  // namespace qtdisplay
