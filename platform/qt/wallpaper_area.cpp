#include "platform/qt/wallpaper_area.h"

#include <QPainter>
#include <system_error>
#include <utility>

namespace qtdisplay {
namespace {

// The wallpaper covers the whole area and keeps its proportions: what reaches past the area is cut
// off evenly on both sides.
QImage Scaled(const QImage& wallpaper, QSize size) {
  const QImage covering =
      wallpaper.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return covering.copy((covering.width() - size.width()) / 2,
                       (covering.height() - size.height()) / 2, size.width(), size.height());
}

}  // namespace

WallpaperArea::WallpaperArea(std::function<void()> painted, QWidget* parent)
    : QMdiArea(parent), painted_(std::move(painted)) {}

void WallpaperArea::SetWallpaper(std::shared_future<QImage> wallpaper) {
  pending_ = {};
  wallpaper_ = std::move(wallpaper);
  scaled_ = QPixmap();
  viewport()->update();
}

void WallpaperArea::PrepareFirstPaint() {
  // A hidden area's viewport is laid out only when it is shown; without scroll bars it fills the
  // area.
  const QSize size = contentsRect().size();
  if (!wallpaper_.valid() || pending_.valid() || size.isEmpty() || scaled_.size() == size) return;
  pending_size_ = size;
  try {
    pending_ = std::async(std::launch::async, [wallpaper = wallpaper_, size] {
      const QImage& image = wallpaper.get();
      return image.isNull() ? QImage() : Scaled(image, size);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the first paint scales the wallpaper itself.
  }
}

void WallpaperArea::paintEvent(QPaintEvent* event) {
  const QSize size = viewport()->size();
  if (pending_.valid()) {
    QImage prepared = pending_.get();
    if (pending_size_ == size) scaled_ = QPixmap::fromImage(std::move(prepared));
  }
  if (!wallpaper_.valid() || wallpaper_.get().isNull()) {
    QMdiArea::paintEvent(event);
  } else {
    // Scaling once per size keeps repaints (a child window dragged across) cheap.
    if (scaled_.size() != size) scaled_ = QPixmap::fromImage(Scaled(wallpaper_.get(), size));
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, scaled_);
  }
  if (painted_) painted_();
}

void WallpaperArea::scrollContentsBy(int dx, int dy) {
  QMdiArea::scrollContentsBy(dx, dy);
  // Scrolling moves the windows over a wallpaper that stays: the pixels the scroll moved along with
  // them are painted again.
  viewport()->update();
}

}  // namespace qtdisplay
