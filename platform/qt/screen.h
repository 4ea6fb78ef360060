#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/qt/images.h"
#include "platform/runtime/core/message.h"
#include "platform/runtime/window/snapshot.h"

class QPrinter;
class QWidget;

namespace qtdisplay {

class ChildView;
class FrameView;
class KeyRouter;

// The Qt thread's side of the display: the windows on screen, drawn from their snapshots, and what
// a person does with them, sent back as input. Only the Qt thread uses it.
class Screen {
 public:
  using Send = std::function<bool(rt::WindowId, rt::InputMessage)>;
  enum class Painted { Frame, Form, List };

  // With a window manager (WindowManagerRuns) a person can move and resize the frame.
  Screen(Send send, bool window_manager);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Tasks of the display.
  void Show(const rt::SnapshotPtr& snapshot);
  void Remove(rt::WindowId window);
  void Ask(const rt::MessageRequest& request, std::function<void(unsigned)> answer);
  // Closes the message boxes that the thread is waiting on, as a person closing them would.
  void Dismiss(int thread);
  void Perform(rt::WindowId window, rt::StandardAction action);
  void ProgramEnded();
  // After each batch of tasks: what the batch made visible comes on screen at once.
  void EndOfBatch();

  void OnProgramEnded(std::function<void()> ended) { ended_ = std::move(ended); }
  void OnPainted(std::function<void(rt::WindowId, Painted)> painted) {
    painted_ = std::move(painted);
  }

  // What is on screen.
  FrameView* Frame() const;
  rt::WindowId FrameId() const { return frame_id_; }
  ChildView* Child(rt::WindowId window) const;
  // The windows on screen, frame included.
  std::vector<rt::WindowId> Windows() const;
  // True once every window that is not hidden has been painted at least once.
  bool EveryWindowPainted() const;
  Images& GetImages() { return images_; }

 private:
  void ShowFrame(const rt::WindowSnapshot& snapshot);
  void ShowChild(const rt::SnapshotPtr& snapshot);
  void NoteActive(rt::WindowId window);
  void NotePainted(rt::WindowId window, Painted part);
  QWidget* DialogParent() const;
  const std::set<int>* AlertedKeys(rt::WindowId window) const;

  Send send_;
  bool window_manager_;
  Images images_;
  std::map<rt::WindowId, rt::SnapshotPtr> shown_;
  QPointer<FrameView> frame_;
  rt::WindowId frame_id_ = 0;
  std::map<rt::WindowId, std::unique_ptr<ChildView>> children_;
  std::set<rt::WindowId> painted_windows_;
  rt::WindowId active_ = 0;
  std::vector<QPointer<QWidget>> dialogs_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<KeyRouter> keys_;
  std::function<void()> ended_;
  std::function<void(rt::WindowId, Painted)> painted_;
};

}  // namespace qtdisplay
