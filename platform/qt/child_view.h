#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <string>

#include "platform/qt/control_view.h"
#include "platform/qt/form_widget.h"
#include "platform/runtime/window/snapshot.h"

namespace qtdisplay {

class FrameView;
class Images;

// A window other than the frame: an MDI child in the frame's area, a modal dialog over the frame,
// or, when there is no frame, a window of its own. Its form holds the controls.
class ChildView {
 public:
  struct Hooks {
    Sender send;
    std::function<void()> activated;
    std::function<void()> painted;
    std::function<void()> list_painted;
  };

  ChildView(const rt::WindowSnapshot& first, Images& images, Hooks hooks, FrameView* frame);
  ~ChildView();
  ChildView(const ChildView&) = delete;
  ChildView& operator=(const ChildView&) = delete;

  void Show(const rt::SnapshotPtr& shown);
  QWidget* Shell() const { return shell_; }
  FormWidget* Form() const { return form_; }
  // The sub-window in the frame's area; nullptr for a dialog or a window of its own.
  QMdiSubWindow* SubWindow() const { return sub_window_; }

 private:
  void Reveal();

  Hooks hooks_;
  QPointer<FrameView> frame_;
  QPointer<QWidget> shell_;
  QPointer<QMdiSubWindow> sub_window_;
  FormWidget* form_ = nullptr;
  std::string caption_;
  std::string icon_;
  bool shown_ = false;
  bool placed_ = false;
  Images& images_;
};

}  // namespace qtdisplay
