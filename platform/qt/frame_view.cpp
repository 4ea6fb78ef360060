#include "platform/qt/frame_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiSubWindow>

#include "platform/qt/fonts.h"
#include "platform/qt/images.h"
#include "platform/qt/shells.h"
#include "platform/qt/text.h"

namespace qtdisplay {

FrameView::FrameView(rt::WindowId id, Images& images, Hooks hooks)
    : id_(id),
      images_(images),
      hooks_(std::move(hooks)),
      area_(new WallpaperArea(hooks_.painted, this)),
      menus_(*this, hooks_.send),
      zones_(*this),
      units_(DialogUnits::Unmeasured()) {
  MarkWindow(*this, id);
  setObjectName(QStringLiteral("Frame"));
  setCentralWidget(area_);
  area_->setObjectName(QStringLiteral("FrameArea"));
  connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
    if (child != nullptr || isActiveWindow()) hooks_.child_activated(child);
  });
}

void FrameView::Show(const rt::WindowSnapshot& snapshot) {
  if (!shown_ || !(snapshot.font == font_)) {
    font_ = snapshot.font;
    const QFont font = FontFor(font_, QApplication::font());
    setFont(font);
    units_ = DialogUnits(font);
  }
  // Qt redraws a title set again, even an unchanged one when it is empty.
  if (!shown_ || snapshot.caption != caption_) {
    caption_ = snapshot.caption;
    setWindowTitle(FromCp1252(caption_));
  }
  if (!shown_ || snapshot.icon != icon_) {
    icon_ = snapshot.icon;
    setWindowIcon(images_.Icon(icon_));
  }
  if (!shown_ || snapshot.wallpaper != wallpaper_) {
    wallpaper_ = snapshot.wallpaper;
    area_->SetWallpaper(images_.Image(wallpaper_));
  }
  menus_.Show(snapshot.menus);
  zones_.Show(snapshot, units_);
  if (snapshot.size != applied_size_ && snapshot.size != reported_size_) {
    applied_size_ = snapshot.size;
    applying_ = true;
    resize(units_.Pixels(snapshot.size));
    applying_ = false;
  }
  reveal_ = !snapshot.hidden && !isVisible();
  if (reveal_) {
    // Laid out now, the wallpaper's size is known while the frame's windows are still being made.
    layout()->activate();
    area_->PrepareFirstPaint();
  }
  if (snapshot.hidden) hide();
  shown_ = true;
}

void FrameView::Reveal() {
  if (!reveal_) return;
  reveal_ = false;
  show();
}

void FrameView::closeEvent(QCloseEvent* event) {
  event->ignore();
  hooks_.send(MakeInput(rt::InputKind::CloseAsked, 0));
}

void FrameView::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (applying_ || !shown_) return;
  const rt::Size size = units_.Units(this->size());
  if (size == applied_size_ || size == reported_size_) return;
  reported_size_ = size;
  rt::InputMessage input = MakeInput(rt::InputKind::Resized, 0);
  input.width = size.width;
  input.height = size.height;
  hooks_.send(std::move(input));
}

void FrameView::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    hooks_.child_activated(area_->activeSubWindow());
  }
}

}  // namespace qtdisplay
