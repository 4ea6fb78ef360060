#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qtdisplay {

// Images named by window definitions (icons, wallpapers, cursors) live in Qt's resource system under
// ":/images/", so a program finds them whatever folder it runs from. A program brings its own by
// compiling a resource file whose prefix is "/images" into itself; names match without regard to
// case, as the definitions were written for a file system that ignores it. A missing image draws as
// nothing and is written to the trace once per name.
class Images {
 public:
  static constexpr const char* kPrefix = ":/images/";

  // Null when the name is empty or the image is missing.
  QPixmap Pixmap(std::string_view name);
  QIcon Icon(std::string_view name);
  // A cursor file keeps its hot spot; other images point with their top-left corner.
  std::optional<QCursor> Cursor(std::string_view name);
  // Decodes every image the program carries, so that its first windows need not wait for it.
  void LoadAll();
  // A transparent icon, for a window that has none.
  const QIcon& Blank();

 private:
  std::optional<QString> PathOf(std::string_view name);
  QByteArray Read(std::string_view name);

  std::map<std::string, QPixmap> loaded_;
  std::set<std::string> reported_;
  QIcon blank_;
};

// The hot spot of the first image of a Windows cursor file, nullopt for any other data.
std::optional<QPoint> CursorHotSpot(const QByteArray& file);

}  // namespace qtdisplay
