/*
 * Watches the whole application's events for a lone Alt in one window: pressing Alt without other
 * modifiers arms a flag, any other key press there disarms it, and releasing Alt while armed calls
 * the callback.
 */
#include "platform/qt/alt_alone.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <utility>

namespace qtdisplay {

AltAlone::AltAlone(QWidget& window, std::function<void()> pressed)
    : QObject(&window), window_(window), pressed_(std::move(pressed)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool AltAlone::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Tested before the window check, so a click in any of the application's windows ends the lone
  // press.
  if (type == QEvent::MouseButtonPress) alone_ = false;
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->isAutoRepeat()) return false;
  if (type == QEvent::KeyPress) {
    // A key event travels up from the focus widget to its parents: each sees the same press.
    alone_ = key->key() == Qt::Key_Alt && (key->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
    return false;
  }
  if (key->key() == Qt::Key_Alt && alone_) {
    // Cleared before the callback, so one press calls it once.
    alone_ = false;
    pressed_();
    return true;
  }
  return false;
}

}  // namespace qtdisplay
