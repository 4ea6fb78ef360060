#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "platform/runtime/window/window_definition.h"

namespace qtdisplay {

// Window definitions place controls in dialog units of the window's font: a horizontal unit is a
// quarter of the font's average character width, a vertical one an eighth of its height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  DialogUnits(int average_width, int height) : average_width_(average_width), height_(height) {}
  // A unit per pixel, until a window's first snapshot brings its font.
  static DialogUnits Unmeasured() { return DialogUnits(4, 8); }

  int PixelsX(int units) const;
  int PixelsY(int units) const;
  int UnitsX(int pixels) const;
  int UnitsY(int pixels) const;

  QSize Pixels(rt::Size size) const;
  rt::Size Units(QSize size) const;
  // A default width or height (rt::kDefaultSize) takes the control's own preferred one.
  QRect Pixels(const rt::Rect& at, QSize preferred) const;

  int AverageWidth() const { return average_width_; }
  int Height() const { return height_; }

 private:
  int average_width_;
  int height_;
};

}  // namespace qtdisplay
