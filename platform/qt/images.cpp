#include "platform/qt/images.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/text.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/window/window_definition.h"

namespace qtdisplay {
namespace {

int LittleEndian16(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

std::optional<QPoint> CursorHotSpot(const QByteArray& file) {
  // A 6-byte header (reserved 0, type 2 for cursors, image count) and 16-byte directory entries
  // whose bytes 4 to 7 hold the hot spot where an icon file keeps its planes and bit count.
  constexpr int kHeader = 6;
  constexpr int kEntry = 16;
  if (file.size() < kHeader + kEntry) return std::nullopt;
  if (LittleEndian16(file, 0) != 0 || LittleEndian16(file, 2) != 2 || LittleEndian16(file, 4) < 1) {
    return std::nullopt;
  }
  return QPoint(LittleEndian16(file, kHeader + 4), LittleEndian16(file, kHeader + 6));
}

std::optional<QString> Images::PathOf(std::string_view name) {
  const QString wanted = FromCp1252(name);
  const QString exact = QString::fromLatin1(kPrefix) + wanted;
  if (QFile::exists(exact)) return exact;
  const QDir folder(QString::fromLatin1(kPrefix));
  for (const QString& entry : folder.entryList(QDir::Files)) {
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  }
  return std::nullopt;
}

QByteArray Images::Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Images::Read(std::string_view name) {
  const auto path = PathOf(name);
  return path ? Read(*path) : QByteArray();
}

QImage Images::Decode(QByteArray file) {
  if (CursorHotSpot(file)) {
    // A cursor file is an icon file with hot spots; Qt reads it as an icon once it says it is one.
    file[2] = 1;
    return QImage::fromData(file, "ICO");
  }
  return QImage::fromData(file);
}

QImage Images::DecodeOrNothing(const QByteArray& file, std::string_view name) {
  QImage image;
  try {
    image = Decode(file);
  } catch (const std::bad_alloc&) {
    // Without the memory to decode it, the image draws as nothing, as a missing one does.
  }
  if (image.isNull()) rt::trace::Write("image missing", name);
  return image;
}

Images::~Images() {
  for (std::thread& decoder : decoders_) decoder.join();
}

void Images::DecodeAllInBackground() {
  if (!decoders_.empty()) return;
  struct Image {
    QString path;
    std::string name;
    std::promise<QImage> decoded;
  };
  struct Work {
    std::vector<Image> images;
    std::atomic<std::size_t> next{0};
  };
  auto work = std::make_shared<Work>();
  const QDir folder(QString::fromLatin1(kPrefix));
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Size)) {
    std::promise<QImage> decoded;
    images_.emplace(entry.fileName().toLower(), decoded.get_future().share());
    work->images.push_back({entry.filePath(), ToCp1252(entry.fileName()), std::move(decoded)});
  }
  // The largest first: a wallpaper takes about as long as every icon together, so with two threads
  // the last image is ready about as soon as the largest one alone.
  for (int i = 0; i < 2; ++i) {
    decoders_.emplace_back([work] {
      for (std::size_t at; (at = work->next++) < work->images.size();) {
        Image& image = work->images[at];
        image.decoded.set_value(DecodeOrNothing(Read(image.path), image.name));
      }
    });
  }
}

std::shared_future<QImage> Images::Image(std::string_view name) {
  const QString key = FromCp1252(name).toLower();
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  std::promise<QImage> decoded;
  decoded.set_value(name.empty() ? QImage() : DecodeOrNothing(Read(name), name));
  return images_.emplace(key, decoded.get_future().share()).first->second;
}

QPixmap Images::Pixmap(std::string_view name) {
  if (name.empty()) return {};
  const QString key = FromCp1252(name).toLower();
  if (auto it = pixmaps_.find(key); it != pixmaps_.end()) return it->second;
  return pixmaps_.emplace(key, QPixmap::fromImage(Image(name).get())).first->second;
}

QIcon Images::Icon(std::string_view name) {
  if (name == rt::kApplicationIcon) return ApplicationIcon();
  const QPixmap pixmap = Pixmap(name);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QIcon Images::ApplicationIcon() {
  if (application_icon_.isNull()) {
    // A desktop without an icon theme of its own (a bare X server, VNC, offscreen) finds the icon
    // in the theme the system installs, in the system's icon folders.
    QStringList folders = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory)) {
      if (!folders.contains(folder)) folders.append(folder);
    }
    QIcon::setThemeSearchPaths(folders);
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QStringLiteral("hicolor"))
      QIcon::setThemeName(QStringLiteral("Adwaita"));
    application_icon_ = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  }
  return application_icon_;
}

const QIcon& Images::Blank() {
  if (blank_.isNull()) {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    blank_ = QIcon(blank);
  }
  return blank_;
}

std::optional<QCursor> Images::Cursor(std::string_view name) {
  const QPixmap pixmap = Pixmap(name);
  if (pixmap.isNull()) return std::nullopt;
  const QPoint hot_spot = CursorHotSpot(Read(name)).value_or(QPoint(0, 0));
  return QCursor(pixmap, hot_spot.x(), hot_spot.y());
}

}  // namespace qtdisplay
