#include "platform/qt/frame_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include "platform/qt/cascade_placement.h"
#include "platform/qt/fonts.h"
#include "platform/qt/images.h"
#include "platform/qt/shells.h"
#include "platform/qt/text.h"
#include "platform/runtime/core/trace.h"

namespace qtdisplay {

FrameView::FrameView(rt::WindowId id, Images& images, Hooks hooks, bool window_manager)
    : id_(id),
      images_(images),
      hooks_(std::move(hooks)),
      area_(new WallpaperArea(hooks_.painted, this)),
      menus_(*this, hooks_.send),
      zones_(*this),
      units_(DialogUnits::Unmeasured()),
      window_manager_(window_manager) {
  MarkWindow(*this, id);
  setObjectName(QStringLiteral("Frame"));
  setCentralWidget(area_);
  area_->setObjectName(QStringLiteral("FrameArea"));
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
  if (!shown_) {
    PlaceAtFirstShow(snapshot.size);
  } else if (known_size_.ToApply(snapshot.size)) {
    ApplySize(snapshot.size);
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

void FrameView::PlaceAtFirstShow(rt::Size defined) {
  // The window knows its defined size; a size other than that is reported once the frame shows.
  known_size_.ToApply(defined);
  if (!window_manager_) {
    FillScreen();
    return;
  }
  geometry_file_ = FrameGeometryFile();
  if (const std::optional<FrameGeometry> kept = LoadFrameGeometry(geometry_file_)) {
    Restore(*kept);
  } else {
    ApplySize(defined);
  }
}

void FrameView::Restore(const FrameGeometry& kept) {
  // A place on a screen that is no longer there is the window manager's to choose.
  QScreen* screen = QGuiApplication::screenAt(kept.normal.center());
  const QRect room =
      (screen != nullptr ? screen : QGuiApplication::primaryScreen())->availableGeometry();
  const QSize size = kept.normal.size().boundedTo(room.size());
  if (screen != nullptr) {
    setGeometry(QRect(kept.normal.topLeft(), size));
  } else {
    resize(size);
  }
  // Set after the geometry, which becomes the one that un-maximising returns to.
  if (kept.maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void FrameView::FillScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  setGeometry(screen->availableGeometry());
  // A VNC client or an X server can change the screen's size while the program runs.
  connect(screen, &QScreen::availableGeometryChanged, this,
          [this](const QRect& room) { setGeometry(room); });
}

void FrameView::ApplySize(rt::Size size) {
  applying_ = true;
  resize(units_.Pixels(size));
  applying_ = false;
}

void FrameView::PlaceNewWindow(QMdiSubWindow& window) {
  // Before the frame first shows, its area has been laid out but its viewport not yet.
  const QSize area = area_->isVisible() ? area_->viewport()->size() : area_->contentsRect().size();
  const int step = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  const QPoint place = NextCascadePlace(area, window.size(), last_placed_, step);
  window.move(place);
  last_placed_ = place;
}

void FrameView::KeepGeometry() {
  // Without a window manager the frame fills the screen: there is nothing a person chose.
  if (!window_manager_ || !isVisible()) return;
  const bool maximised = isMaximized();
  const bool normal = windowState() == Qt::WindowNoState;
  const FrameGeometry geometry{normal ? this->geometry() : normalGeometry(), maximised};
  if (geometry.normal.isEmpty()) return;
  const std::string problem = SaveFrameGeometry(geometry_file_, geometry);
  if (!problem.empty()) rt::trace::Write("frame geometry not kept", problem);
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
  if (!known_size_.ToReport(size)) return;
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
