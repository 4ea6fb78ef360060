#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

namespace qtdisplay {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int Scale(int a, int b, int c) {
  if (c == 0) return 0;
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average width the font states for itself. Measuring the 52 Latin letters, as the old
  // desktop did, gives the same for the faces the definitions get here (Liberation Sans) but loads
  // the glyphs of every font at its first use, which costs a window's start more than half a
  // millisecond.
  average_width_ = std::max(1, metrics.averageCharWidth());
  height_ = std::max(1, metrics.height());
}

int DialogUnits::PixelsX(int units) const { return Scale(units, average_width_, 4); }
int DialogUnits::PixelsY(int units) const { return Scale(units, height_, 8); }
int DialogUnits::UnitsX(int pixels) const { return Scale(pixels, 4, average_width_); }
int DialogUnits::UnitsY(int pixels) const { return Scale(pixels, 8, height_); }

QSize DialogUnits::Pixels(rt::Size size) const {
  return {PixelsX(size.width), PixelsY(size.height)};
}

rt::Size DialogUnits::Units(QSize size) const {
  return {UnitsX(size.width()), UnitsY(size.height())};
}

QRect DialogUnits::Pixels(const rt::Rect& at, QSize preferred) const {
  const int width = at.width == rt::kDefaultSize ? preferred.width() : PixelsX(at.width);
  const int height = at.height == rt::kDefaultSize ? preferred.height() : PixelsY(at.height);
  return {PixelsX(at.x), PixelsY(at.y), width, height};
}

}  // namespace qtdisplay
