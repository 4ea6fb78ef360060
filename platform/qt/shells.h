#pragma once

#include <QDialog>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>

#include "platform/runtime/core/input.h"

namespace qtdisplay {

// Marks the widget that stands for a window on screen (the frame, an MDI child's sub-window, a
// dialog), so that a key or an activation can be traced back to its window.
void MarkWindow(QWidget& shell, rt::WindowId window);
// The window a widget belongs to, 0 when it belongs to none (a message box, a menu popup).
rt::WindowId WindowOf(const QWidget* widget);

// What the containers of a window tell about it. Closing a container only asks the window to close:
// the window's thread decides, and the container goes when the window has closed.
struct ShellHooks {
  std::function<void()> close_asked;
  std::function<void()> activated;
};

class MdiShell final : public QMdiSubWindow {
 public:
  explicit MdiShell(ShellHooks hooks) : hooks_(std::move(hooks)) {}

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  ShellHooks hooks_;
};

// A modal window over the frame.
class DialogShell final : public QDialog {
 public:
  DialogShell(ShellHooks hooks, QWidget* parent);
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  ShellHooks hooks_;
};

// A window of its own, for a child window that has no frame to stand in.
class TopShell final : public QWidget {
 public:
  explicit TopShell(ShellHooks hooks) : hooks_(std::move(hooks)) {}

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  ShellHooks hooks_;
};

}  // namespace qtdisplay
