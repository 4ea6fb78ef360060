/*
 * Builds the on-screen shell of one window and keeps it in step with the window's snapshots. The
 * constructor picks the shell by the window's kind, puts the form in it and turns close and resize
 * events into input messages. Show then applies each snapshot, and calls Reveal when a window that
 * should be seen is not visible. Qt may destroy the shell first, so it is held through guarded
 * pointers.
 */
#include "platform/qt/child_view.h"

#include <QVBoxLayout>

#include "platform/qt/frame_view.h"
#include "platform/qt/images.h"
#include "platform/qt/shells.h"
#include "platform/qt/text.h"
#include "platform/winapi/system_parameters.h"

namespace qtdisplay {

ChildView::ChildView(const rt::WindowSnapshot& first, Images& images, Hooks hooks, FrameView* frame)
    : hooks_(std::move(hooks)), frame_(frame), images_(images) {
  const rt::InputMessage close = MakeInput(rt::InputKind::CloseAsked, 0);
  ShellHooks shell_hooks{[send = hooks_.send, close] { send(close); }, hooks_.activated};
  FormWidget::Hooks form_hooks{hooks_.send,
                               [send = hooks_.send](rt::Size size) {
                                 rt::InputMessage input = MakeInput(rt::InputKind::Resized, 0);
                                 input.width = size.width;
                                 input.height = size.height;
                                 send(std::move(input));
                               },
                               hooks_.painted, hooks_.list_painted};
  form_ = new FormWidget(images, std::move(form_hooks));
  // An MDI child without a frame falls through to the other branch and becomes a top-level window.
  if (first.kind == rt::WindowKind::MdiChild && frame != nullptr) {
    auto* sub = new MdiShell(std::move(shell_hooks));
    sub->setWidget(form_);
    frame->Area().addSubWindow(sub);
    // While the desktop's drag-full-windows setting is off, moving or resizing shows an outline.
    const bool outline = !winapi::DragFullWindows();
    sub->setOption(QMdiSubWindow::RubberBandMove, outline);
    sub->setOption(QMdiSubWindow::RubberBandResize, outline);
    sub_window_ = sub;
    shell_ = sub;
  } else {
    QWidget* shell = nullptr;
    if (first.kind == rt::WindowKind::Modal) {
      shell = new DialogShell(std::move(shell_hooks), frame);
    } else {
      shell = new TopShell(std::move(shell_hooks));
    }
    auto* layout = new QVBoxLayout(shell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form_);
    shell_ = shell;
  }
  MarkWindow(*shell_, first.id);
  shell_->setObjectName(FromCp1252(first.procedure));
}

ChildView::~ChildView() {
  // Null when Qt has already deleted the shell, for example along with its parent.
  if (!shell_) return;
  shell_->hide();
  // Deferred to the event loop, so a handler of the shell that is still running can finish first.
  shell_->deleteLater();
}

void ChildView::Show(const rt::SnapshotPtr& shown) {
  const rt::WindowSnapshot& snapshot = *shown;
  // Qt redraws a title set again, even an unchanged one when it is empty.
  if (!shown_ || snapshot.caption != caption_) {
    caption_ = snapshot.caption;
    shell_->setWindowTitle(FromCp1252(caption_));
  }
  // The first snapshot always passes: icon_ starts empty, so a window without an icon would
  // otherwise compare equal and never get the blank one.
  if (!shown_ || snapshot.icon != icon_) {
    icon_ = snapshot.icon;
    const QIcon icon = images_.Icon(icon_);
    // Without an icon of its own a sub-window would show the toolkit's logo.
    shell_->setWindowIcon(icon.isNull() ? images_.Blank() : icon);
  }
  if (form_->Show(shown)) shell_->adjustSize();
  if (snapshot.hidden) {
    shell_->hide();
  } else if (!shell_->isVisible()) {
    Reveal();
  }
  shown_ = true;
}

void ChildView::Reveal() {
  // Placed once: a window shown again (the tree brought back) stays where it was.
  if (sub_window_ && frame_ && !placed_) {
    frame_->PlaceNewWindow(*sub_window_);
    placed_ = true;
  }
  shell_->show();
  if (sub_window_ && frame_) {
    frame_->Area().setActiveSubWindow(sub_window_);
  } else {
    shell_->raise();
    shell_->activateWindow();
  }
}

}  // namespace qtdisplay
