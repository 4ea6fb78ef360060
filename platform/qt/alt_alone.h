#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace qtdisplay {

// Alt pressed and released with no other key between them, in a window of its own, calls `pressed`:
// the frame opens its menu bar so, as desktop users expect. Qt's own handling of a lone Alt depends
// on the style and on how the window system reports the modifier, so it is done here. A window that
// alerts an Alt key combination still gets it: the other key ends the lone press.
class AltAlone final : public QObject {
 public:
  AltAlone(QWidget& window, std::function<void()> pressed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  std::function<void()> pressed_;
  bool alone_ = false;
};

}  // namespace qtdisplay
