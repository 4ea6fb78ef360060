/*
 * Watches the whole application's events and diverts a key press from the widget it was meant for
 * to that widget's window. eventFilter gets the code from KeyCodeFor and the window from WindowOf,
 * and passes the code to send_ if it is in the set alerted_ returns. The filter stays installed
 * for as long as the router lives.
 */
#include "platform/qt/key_router.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/qt/key_codes.h"
#include "platform/qt/shells.h"

namespace qtdisplay {

KeyRouter::KeyRouter(Alerted alerted, SendKey send)
    : alerted_(std::move(alerted)), send_(std::move(send)) {
  QCoreApplication::instance()->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
  // instance() is null once the application has been destroyed.
  if (QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const int code = KeyCodeFor(key->key(), key->modifiers());
  if (code == 0) return false;
  const rt::WindowId window = WindowOf(static_cast<QWidget*>(watched));
  const std::set<int>* alerted = window == 0 ? nullptr : alerted_(window);
  if (alerted == nullptr || alerted->count(code) == 0) return false;
  // Taking the override keeps menu mnemonics and shortcuts from claiming the key first.
  event->accept();
  // Qt sends ShortcutOverride ahead of the KeyPress, so sending on KeyPress alone avoids a double.
  if (type == QEvent::KeyPress) send_(window, code);
  return true;
}

}  // namespace qtdisplay
