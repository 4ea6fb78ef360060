// Draws the program's images from primitives and writes them into the folder it is given: the
// frame's icon and wallpaper, the tree window's three button icons and its hand cursor. Run it
// through make-images.sh; its output is kept in the repository beside it.
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

const QColor kOrange(0xFB, 0xAA, 0x2F);
const QColor kDarkOrange(0xC8, 0x6E, 0x0A);
const QColor kNavy(0x1F, 0x3A, 0x5F);

// Low byte first, as icon files want it: 300, which is 0x012C, goes out as 2C 01. Higher bits are
// dropped.
void Put16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

// Low byte first again: 40 becomes 28 00 00 00.
void Put32(QByteArray& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.append(static_cast<char>((value >> shift) & 0xFF));
}

// The AND mask of an icon or cursor: one bit a pixel, set where the image is transparent, rows from
// the bottom up, each padded to 32 bits.
QByteArray Mask(const QImage& image) {
  QByteArray mask;
  // Rounds the row up to whole 32-bit words: a width of 20 or 32 takes 4 bytes, a width of 33
  // takes 8.
  const int row_bytes = ((image.width() + 31) / 32) * 4;
  for (int y = image.height() - 1; y >= 0; --y) {
    QByteArray row(row_bytes, '\0');
    for (int x = 0; x < image.width(); ++x) {
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Padding bits stay 0.
      if (qAlpha(image.pixel(x, y)) < 128)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    mask.append(row);
  }
  return mask;
}

// The 40-byte bitmap header. A palette, where there is one, is for the caller to append next.
QByteArray BitmapHeader(const QImage& image, int bits, std::uint32_t data_size, int colours) {
  QByteArray header;
  Put32(header, 40);
  Put32(header, static_cast<std::uint32_t>(image.width()));
  // Icon bitmaps state the height of colour rows and mask rows together, so an image 20 high is
  // entered as 40.
  Put32(header, static_cast<std::uint32_t>(image.height() * 2));
  Put16(header, 1);
  Put16(header, bits);
  Put32(header, 0);
  Put32(header, data_size);
  Put32(header, 0);
  Put32(header, 0);
  Put32(header, static_cast<std::uint32_t>(colours));
  Put32(header, 0);
  return header;
}

// A one-image icon (type 1) or cursor (type 2) file around a bitmap.
QByteArray IconFile(const QImage& image, int type, int hot_x, int hot_y, int bits,
                    const QByteArray& bitmap) {
  QByteArray file;
  Put16(file, 0);
  Put16(file, type);
  Put16(file, 1);
  // The size fields are one byte each, and 0 stands for 256.
  file.append(static_cast<char>(image.width() >= 256 ? 0 : image.width()));
  file.append(static_cast<char>(image.height() >= 256 ? 0 : image.height()));
  // The number of palette colours, with 0 for an image that has no palette.
  file.append(static_cast<char>(bits == 1 ? 2 : 0));
  file.append('\0');
  // These two words hold the hot spot in a cursor, but the colour planes and bit depth in an icon.
  Put16(file, type == 2 ? hot_x : 1);
  Put16(file, type == 2 ? hot_y : bits);
  Put32(file, static_cast<std::uint32_t>(bitmap.size()));
  // Offset of the bitmap: the 6-byte file header and one 16-byte directory entry, 22 in all. A
  // second image would move it.
  Put32(file, 6 + 16);
  file.append(bitmap);
  return file;
}

// A 32-bit icon with its alpha channel.
QByteArray Icon32(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  QByteArray pixels;
  // Bottom row first, and blue, green, red, alpha within a pixel. Four bytes a pixel already end
  // each row on a 32-bit boundary, so no padding is needed.
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      pixels.append(static_cast<char>(qBlue(pixel)));
      pixels.append(static_cast<char>(qGreen(pixel)));
      pixels.append(static_cast<char>(qRed(pixel)));
      pixels.append(static_cast<char>(qAlpha(pixel)));
    }
  }
  const QByteArray mask = Mask(image);
  // The stated size covers pixels and mask but not the header: for 32 by 32 that is 4096 + 128 =
  // 4224 bytes.
  QByteArray bitmap =
      BitmapHeader(image, 32, static_cast<std::uint32_t>(pixels.size() + mask.size()), 0);
  bitmap.append(pixels);
  bitmap.append(mask);
  return IconFile(image, 1, 0, 0, 32, bitmap);
}

// A monochrome cursor: black where the image is dark, white where it is light, nothing where it is
// transparent.
QByteArray MonochromeCursor(const QImage& source, int hot_x, int hot_y) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int row_bytes = ((image.width() + 31) / 32) * 4;
  QByteArray pixels;
  for (int y = image.height() - 1; y >= 0; --y) {
    QByteArray row(row_bytes, '\0');
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // Transparent pixels must stay 0 here. With their mask bit set, a 0 leaves the screen as it
      // is, whereas a 1 would invert it. The alpha limit has to match the one in Mask.
      const bool white = qAlpha(pixel) >= 128 && qGray(pixel) >= 128;
      if (white) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    pixels.append(row);
  }
  const QByteArray mask = Mask(image);
  QByteArray bitmap =
      BitmapHeader(image, 1, static_cast<std::uint32_t>(pixels.size() + mask.size()), 2);
  // The palette, bit 0 black and bit 1 white, has to stand between header and pixels. Its 8 bytes
  // are not part of the stated data size.
  Put32(bitmap, 0x00000000);
  Put32(bitmap, 0x00FFFFFF);
  bitmap.append(pixels);
  bitmap.append(mask);
  return IconFile(image, 2, hot_x, hot_y, 1, bitmap);
}

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  // A new QImage holds uninitialized pixels, so without this the area around a drawing would be
  // random.
  image.fill(Qt::transparent);
  return image;
}

QImage OrangeSquare(bool plus) {
  QImage image = Canvas(20, 20);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kDarkOrange, 1));
  QLinearGradient fill(0, 0, 0, 20);
  fill.setColorAt(0, kOrange.lighter(115));
  fill.setColorAt(1, kOrange);
  painter.setBrush(fill);
  // With a pen one unit wide, the half-unit offsets make the straight edges cover whole pixels
  // instead of blurring over two.
  painter.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 3, 3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(5, 8.5, 10, 3));
  // Both bars are centred on (10, 10), so this one turns the minus sign into a plus.
  if (plus) painter.drawRect(QRectF(8.5, 5, 3, 10));
  return image;
}

QImage BoxWithUpwardTab() {
  QImage image = Canvas(20, 17);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(kDarkOrange, 1));
  painter.setBrush(kOrange);
  QPainterPath box;
  box.addRoundedRect(QRectF(1.5, 6.5, 17, 9.5), 2, 2);
  box.addRoundedRect(QRectF(6.5, 1.5, 7, 6), 1.5, 1.5);
  painter.drawPath(box.simplified());
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // An arrow pointing up: the head runs from y = 3 to 9 and the shaft below it from 9 to 14.
  painter.drawPolygon(QPolygonF({QPointF(10, 3), QPointF(14.5, 9), QPointF(5.5, 9)}));
  painter.drawRect(QRectF(8.5, 9, 3, 5));
  return image;
}

// The cursor's hot spot, (12, 0) in main, lies at the tip of the finger drawn here from x = 9.5 to
// 14.5; moving the finger means moving it too.
QImage PointingHand() {
  QImage image = Canvas(32, 32);
  QPainter painter(&image);
  // No antialiasing: the cursor keeps one bit of colour and one of mask, so blended edges would
  // only be cut at the limits.
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  QPainterPath hand;
  hand.addRoundedRect(QRectF(9.5, 0.5, 5, 18), 2.5, 2.5);   // the pointing finger
  hand.addRoundedRect(QRectF(14.5, 9.5, 5, 10), 2.5, 2.5);  // three curled fingers
  hand.addRoundedRect(QRectF(19.5, 10.5, 5, 10), 2.5, 2.5);
  hand.addRoundedRect(QRectF(24.5, 12.5, 4.5, 9), 2.2, 2.2);
  hand.addRoundedRect(QRectF(7.5, 16.5, 21.5, 14), 4, 4);  // the palm
  hand.addEllipse(QRectF(3.5, 14.5, 8, 10));               // the thumb
  // Has to precede simplified(). Under the default odd-even rule, places where two shapes overlap,
  // such as finger and palm, would count as outside.
  hand.setFillRule(Qt::WindingFill);
  painter.drawPath(hand.simplified());
  return image;
}

QImage FrameIcon() {
  QImage image = Canvas(32, 32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kNavy);
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  painter.setBrush(kOrange);
  // A small tree of options: a trunk and three branches with a leaf each.
  painter.drawRect(QRectF(8, 7, 3, 19));
  for (int branch = 0; branch < 3; ++branch) {
    // Gives 8, 15 and 22. Each bar and its leaf share a centre line at y + 2, so the first pair is
    // centred on 10.
    const double y = 8 + branch * 7;
    painter.drawRect(QRectF(11, y + 1, 7, 2));
    painter.drawEllipse(QRectF(18, y - 1, 7, 6));
  }
  return image;
}

QImage Wallpaper() {
  // No alpha channel, which JPEG could not store; the gradient below covers every pixel, so no
  // fill is needed first.
  QImage image(1021, 663, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 1021, 663);
  sky.setColorAt(0, QColor(0xE8, 0xEE, 0xF4));
  sky.setColorAt(1, QColor(0xB9, 0xCB, 0xDD));
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  // Six discs on one centre, with radii from 420 down to 120. Each fades to nothing at its rim, so
  // the overlaps build up a glow towards the middle.
  for (int ring = 0; ring < 6; ++ring) {
    QRadialGradient glow(QPointF(820, 520), 420 - ring * 60);
    glow.setColorAt(0, QColor(0xFB, 0xAA, 0x2F, 60));
    glow.setColorAt(1, QColor(0xFB, 0xAA, 0x2F, 0));
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(820, 520), 420 - ring * 60, 420 - ring * 60);
  }
  painter.setPen(QPen(QColor(0x1F, 0x3A, 0x5F, 70), 14, Qt::SolidLine, Qt::RoundCap));
  QPainterPath wave;
  // Both waves start at -20 and end at 1040, outside the 1021 pixels of width, which keeps their
  // round caps out of sight.
  wave.moveTo(-20, 560);
  wave.cubicTo(260, 430, 520, 690, 1040, 470);
  painter.drawPath(wave);
  painter.setPen(QPen(QColor(0xFB, 0xAA, 0x2F, 110), 8, Qt::SolidLine, Qt::RoundCap));
  QPainterPath second;
  second.moveTo(-20, 610);
  second.cubicTo(300, 500, 600, 720, 1040, 540);
  painter.drawPath(second);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1F, 0x3A, 0x5F, 40));
  for (int column = 0; column < 12; ++column) {
    for (int row = 0; row < 5; ++row) {
      // Centres run from (60, 60) to (368, 172).
      painter.drawEllipse(QPointF(60 + column * 28, 60 + row * 28), 5, 5);
    }
  }
  return image;
}

bool Write(const QString& path, const QByteArray& data) {
  QFile file(path);
  // WriteOnly empties an existing file, so a longer old image leaves no tail behind. A short write
  // counts as a failure too.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
    std::fprintf(stderr, "make_images: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Painting shapes on a QImage needs no screen, so the core application is enough.
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_images <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + "/";
  // The chain stops at the first failure: later images are not written, and those already written
  // stay.
  bool written = Write(folder + "KORVA.ICO", Icon32(FrameIcon())) &&
                 Write(folder + "expandir.ico", Icon32(OrangeSquare(true))) &&
                 Write(folder + "contraer.ico", Icon32(OrangeSquare(false))) &&
                 Write(folder + "subir1.ico", Icon32(BoxWithUpwardTab())) &&
                 Write(folder + "mano.cur", MonochromeCursor(PointingHand(), 12, 0));
  written = written && Wallpaper().save(folder + "Fondo KORVANTE NUEVO NOMINA.jpg", "JPG", 88);
  if (!written) std::fprintf(stderr, "make_images: could not write every image\n");
  // 1 means that an image failed, as against 2 for a wrong call.
  return written ? 0 : 1;
}
