#include "platform/qt/images.h"

#include <QDir>
#include <QFile>

#include "platform/qt/text.h"
#include "platform/runtime/core/trace.h"

namespace qtdisplay {
namespace {

int LittleEndian16(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

std::optional<QPoint> CursorHotSpot(const QByteArray& file) {
  // A 6-byte header (reserved 0, type 2 for cursors, image count) and 16-byte directory entries whose
  // bytes 4 to 7 hold the hot spot where an icon file keeps its planes and bit count.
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

Images::~Images() {
  if (decoding_.joinable()) decoding_.join();
}

void Images::DecodeAllInBackground() {
  if (decoding_.joinable()) return;
  decoding_ = std::thread([this] {
    const QDir folder(QString::fromLatin1(kPrefix));
    for (const QString& entry : folder.entryList(QDir::Files)) {
      decoded_.emplace(entry.toLower(), Decode(Read(folder.filePath(entry))));
    }
  });
}

void Images::TakeDecoded() {
  if (!decoding_.joinable()) return;
  decoding_.join();
  for (auto& [key, image] : decoded_) loaded_.emplace(key, QPixmap::fromImage(std::move(image)));
  decoded_.clear();
}

QPixmap Images::Pixmap(std::string_view name) {
  if (name.empty()) return {};
  TakeDecoded();
  const QString key = FromCp1252(name).toLower();
  if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
  QPixmap pixmap = QPixmap::fromImage(Decode(Read(name)));
  if (pixmap.isNull()) rt::trace::Write("image missing", name);
  loaded_.emplace(key, pixmap);
  return pixmap;
}

QIcon Images::Icon(std::string_view name) {
  const QPixmap pixmap = Pixmap(name);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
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
