#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qtdisplay {

// Images named by window definitions (icons, wallpapers, cursors) live in Qt's resource system
// under
// ":/images/", so a program finds them whatever folder it runs from. A program brings its own by
// compiling a resource file whose prefix is "/images" into itself; names match without regard to
// case, as the definitions were written for a file system that ignores it. A missing image, or one
// that cannot be decoded, draws as nothing and is written to the trace once per name.
class Images {
 public:
  static constexpr const char* kPrefix = ":/images/";

  Images() = default;
  // Waits for a decoding still running.
  ~Images();
  Images(const Images&) = delete;
  Images& operator=(const Images&) = delete;

  // Null when the name is empty or the image is missing.
  QPixmap Pixmap(std::string_view name);
  // The image itself, perhaps still being decoded: what another thread can wait for and work on.
  std::shared_future<QImage> Image(std::string_view name);
  // rt::kApplicationIcon names the desktop theme's standard application icon (its freedesktop.org
  // name, application-x-executable).
  QIcon Icon(std::string_view name);
  // A cursor file keeps its hot spot; other images point with their top-left corner.
  std::optional<QCursor> Cursor(std::string_view name);
  // Decodes every image the program carries on threads of their own, so that the first windows find
  // them ready; an image asked for sooner waits until it is decoded, not for all of them. Called
  // once the application object exists, as decoding may load Qt's image plugins.
  void DecodeAllInBackground();
  // A transparent icon, for a window that has none.
  const QIcon& Blank();

 private:
  QIcon ApplicationIcon();
  static std::optional<QString> PathOf(std::string_view name);
  static QByteArray Read(const QString& path);
  static QByteArray Read(std::string_view name);
  // The image of a file's data: a cursor file's first image, or whatever Qt reads it as.
  static QImage Decode(QByteArray file);
  // Null, and traced, when the data is no image or there is no memory to decode it.
  static QImage DecodeOrNothing(const QByteArray& file, std::string_view name);
  // Both keyed by the name in lower case, as names match without regard to case. Pixmaps are made
  // on the Qt thread only, from the images.
  std::map<QString, std::shared_future<QImage>> images_;
  std::map<QString, QPixmap> pixmaps_;
  std::vector<std::thread> decoders_;
  QIcon blank_;
  QIcon application_icon_;
};

// The hot spot of the first image of a Windows cursor file, nullopt for any other data.
std::optional<QPoint> CursorHotSpot(const QByteArray& file);

}  // namespace qtdisplay
