#include "platform/qt/wallpaper_area.h"

#include <QPainter>

namespace qtdisplay {

WallpaperArea::WallpaperArea(std::function<void()> painted, QWidget* parent)
    : QMdiArea(parent), painted_(std::move(painted)) {}

void WallpaperArea::SetWallpaper(const QPixmap& wallpaper) {
  wallpaper_ = wallpaper;
  scaled_ = QPixmap();
  viewport()->update();
}

void WallpaperArea::paintEvent(QPaintEvent* event) {
  if (wallpaper_.isNull()) {
    QMdiArea::paintEvent(event);
  } else {
    // Scaling once per size keeps repaints (a child window dragged across) cheap.
    if (scaled_.size() != viewport()->size()) {
      scaled_ = wallpaper_.scaled(viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, scaled_);
  }
  if (painted_) painted_();
}

}  // namespace qtdisplay
