/*
 * Ties container widgets to window ids and turns an attempt to close one into a request. The id
 * travels as a dynamic property, found again by climbing the parents. Close events are ignored, so
 * the container stays up until its owner removes it.
 */
#include "platform/qt/shells.h"

#include <QCloseEvent>
#include <QVariant>

namespace qtdisplay {
namespace {

constexpr const char* kWindowProperty = "tobriWindow";

}  // namespace

void MarkWindow(QWidget& shell, rt::WindowId window) {
  shell.setProperty(kWindowProperty, QVariant::fromValue<qulonglong>(window));
}

rt::WindowId WindowOf(const QWidget* widget) {
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    const QVariant window = at->property(kWindowProperty);
    if (window.isValid()) return window.toULongLong();
    // Stops at a top-level widget, so a message box gives 0 even when its parent is the marked
    // frame.
    if (at->isWindow()) return 0;
  }
  return 0;
}

void MdiShell::closeEvent(QCloseEvent* event) {
  event->ignore();
  hooks_.close_asked();
}

DialogShell::DialogShell(ShellHooks hooks, QWidget* parent)
    : QDialog(parent), hooks_(std::move(hooks)) {
  setModal(true);
}

// Escape arrives here; QDialog's own reject would hide the dialog.
void DialogShell::reject() { hooks_.close_asked(); }

void DialogShell::closeEvent(QCloseEvent* event) {
  event->ignore();
  hooks_.close_asked();
}

bool DialogShell::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) hooks_.activated();
  return QDialog::event(event);
}

void TopShell::closeEvent(QCloseEvent* event) {
  event->ignore();
  hooks_.close_asked();
}

bool TopShell::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) hooks_.activated();
  return QWidget::event(event);
}

}  // namespace qtdisplay
