#pragma once

#include <QMainWindow>
#include <QPoint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/control_view.h"
#include "platform/qt/frame_geometry.h"
#include "platform/qt/frame_menus.h"
#include "platform/qt/known_size.h"
#include "platform/qt/status_zones.h"
#include "platform/qt/wallpaper_area.h"
#include "platform/runtime/window/snapshot.h"

class QMdiSubWindow;

namespace qtdisplay {

class Images;

// The application frame: a main window whose MDI area holds the other windows, with the frame's
// menus, status bar, icon and wallpaper. Closing it asks the program to close. The area scrolls to
// windows that reach past it. With a window manager the frame opens at its defined size the first
// time and then where the person left it (kept in frame.ini); without one nobody could move or
// resize it, so it fills the screen.
class FrameView final : public QMainWindow {
 public:
  struct Hooks {
    Sender send;
    // A child window became the active one, or none is (nullptr) while the frame is active.
    std::function<void(QMdiSubWindow*)> child_activated;
    std::function<void()> painted;
  };

  FrameView(rt::WindowId id, Images& images, Hooks hooks, bool window_manager);

  void Show(const rt::WindowSnapshot& snapshot);
  // Shows the frame if a snapshot has asked for it. The screen does so once it has drawn every
  // snapshot at hand, so that a frame and the windows opened with it come up together.
  void Reveal();
  // Moves a window new to the area to where it can be seen, before it is first shown.
  void PlaceNewWindow(QMdiSubWindow& window);
  // Keeps the frame's geometry for its next opening; the screen does so as the frame closes.
  void KeepGeometry();
  rt::WindowId Id() const { return id_; }
  WallpaperArea& Area() { return *area_; }
  FrameMenus& Menus() { return menus_; }
  StatusZones& Zones() { return zones_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void PlaceAtFirstShow(rt::Size defined);
  void Restore(const FrameGeometry& kept);
  void FillScreen();
  void ApplySize(rt::Size size);

  rt::WindowId id_;
  Images& images_;
  Hooks hooks_;
  WallpaperArea* area_;
  FrameMenus menus_;
  StatusZones zones_;
  DialogUnits units_;
  bool shown_ = false;
  bool reveal_ = false;
  rt::FontDefinition font_;
  std::string caption_;
  std::string icon_;
  std::string wallpaper_;
  KnownSize known_size_;
  bool applying_ = false;
  bool window_manager_;
  std::filesystem::path geometry_file_;
  std::optional<QPoint> last_placed_;
};

}  // namespace qtdisplay
