/*
 * Turns window snapshots into Qt widgets and sends what a person does back through one callback.
 * Show files a snapshot under its window id and hands it to the frame view or a child view,
 * creating the view when there is none yet; Remove takes the window down again. The views report
 * through hooks that carry the window id, so input, activation and painting come back here and the
 * bookkeeping stays in one object. Dialogs are held by weak pointers beside the windows, because
 * Qt may delete them first.
 */
#include "platform/qt/screen.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/qt/accessible_factory.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/child_view.h"
#include "platform/qt/frame_view.h"
#include "platform/qt/key_router.h"
#include "platform/qt/message_box.h"
#include "platform/qt/shells.h"
#include "platform/qt/standard_actions.h"

namespace qtdisplay {
namespace {

// The property of a message box that names the thread waiting for its answer.
constexpr char kAskingThread[] = "tobriAskingThread";

// Set only when it changes: every setting tells screen readers the name changed.
void ShowName(QWidget& window, const QString& name) {
  if (window.accessibleName() != name) window.setAccessibleName(name);
}

}  // namespace

Screen::Screen(Send send, bool window_manager)
    : send_(std::move(send)), window_manager_(window_manager) {
  InstallAccessibleFactory();
  // Both callbacks go through this Screen when they are called, so a key is matched against the
  // newest snapshot of its window.
  keys_ = std::make_unique<KeyRouter>([this](rt::WindowId window) { return AlertedKeys(window); },
                                      [this](rt::WindowId window, int code) {
                                        rt::InputMessage input =
                                            MakeInput(rt::InputKind::KeyPressed, 0);
                                        input.key = code;
                                        send_(window, std::move(input));
                                      });
}

Screen::~Screen() {
  // The router goes first because its callbacks use this object. Dialogs and children go before
  // the frame, which was handed to them as parent. Widgets given to deleteLater earlier may still
  // be pending, and the last call deletes them now instead of waiting for an event loop that may
  // not run again.
  keys_.reset();
  for (const QPointer<QWidget>& dialog : dialogs_) delete dialog.data();
  children_.clear();
  delete frame_.data();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Screen::Show(const rt::SnapshotPtr& snapshot) {
  shown_[snapshot->id] = snapshot;
  // The first ApplicationFrame becomes the frame and keeps that place until it is removed. With
  // window 1 as the frame, an ApplicationFrame with id 4 is shown as a child.
  const bool frame = snapshot->kind == rt::WindowKind::ApplicationFrame &&
                     (frame_id_ == 0 || frame_id_ == snapshot->id);
  if (frame) {
    ShowFrame(*snapshot);
  } else {
    ShowChild(snapshot);
  }
}

void Screen::ShowFrame(const rt::WindowSnapshot& snapshot) {
  const rt::WindowId id = snapshot.id;
  if (!frame_) {
    frame_id_ = id;
    FrameView::Hooks hooks{[this, id](rt::InputMessage input) { send_(id, std::move(input)); },
                           [this](QMdiSubWindow* child) {
                             // No active sub-window means the frame itself is active. After
                             // Remove, frame_id_ is 0 and NoteActive drops the call.
                             NoteActive(child != nullptr ? WindowOf(child) : frame_id_);
                           },
                           [this, id] { NotePainted(id, Painted::Frame); }};
    frame_ = new FrameView(id, images_, std::move(hooks), window_manager_);
  }
  frame_->Show(snapshot);
  ShowName(*frame_, WindowName(snapshot));
}

void Screen::ShowChild(const rt::SnapshotPtr& snapshot) {
  const rt::WindowId id = snapshot->id;
  auto it = children_.find(id);
  if (it == children_.end()) {
    ChildView::Hooks hooks{[this, id](rt::InputMessage input) { send_(id, std::move(input)); },
                           [this, id] { NoteActive(id); },
                           [this, id] { NotePainted(id, Painted::Form); },
                           [this, id] { NotePainted(id, Painted::List); }};
    auto child = std::make_unique<ChildView>(*snapshot, images_, std::move(hooks), frame_.data());
    it = children_.emplace(id, std::move(child)).first;
  }
  it->second->Show(snapshot);
  if (QWidget* shell = it->second->Shell()) ShowName(*shell, WindowName(*snapshot));
}

void Screen::Remove(rt::WindowId window) {
  shown_.erase(window);
  painted_windows_.erase(window);
  // Forgetting the active window lets a window shown later under the same id report its activation
  // again.
  if (active_ == window) active_ = 0;
  if (window == frame_id_) {
    frame_id_ = 0;
    if (frame_) {
      frame_->KeepGeometry();
      frame_->hide();
      // The frame is hidden at once but deleted from the event loop, so frame_ stays set until
      // that has run.
      frame_->deleteLater();
    }
    return;
  }
  children_.erase(window);
}

void Screen::NoteActive(rt::WindowId window) {
  // Repeats are dropped: activating window 7 twice in a row sends one input. The shown_ test stops
  // late signals from a window already removed.
  if (window == 0 || window == active_ || shown_.count(window) == 0) return;
  active_ = window;
  send_(window, MakeInput(rt::InputKind::Activated, 0));
}

void Screen::NotePainted(rt::WindowId window, Painted part) {
  // Recorded before the callback runs, so a callback that asks EveryWindowPainted already finds
  // this window counted.
  painted_windows_.insert(window);
  if (painted_) painted_(window, part);
}

QWidget* Screen::DialogParent() const { return frame_.data(); }

// The pointer leads into the stored snapshot. Use it at once: the next Show or Remove of the
// window may free the set.
const std::set<int>* Screen::AlertedKeys(rt::WindowId window) const {
  auto it = shown_.find(window);
  return it == shown_.end() ? nullptr : &it->second->alerted_keys;
}

void Screen::Ask(const rt::MessageRequest& request, std::function<void(unsigned)> answer) {
  QMessageBox* box = MakeMessageBox(request, DialogParent());
  // Boxes that have closed leave null pointers behind; without this the list would grow with each
  // question.
  dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(),
                                [](const QPointer<QWidget>& dialog) { return dialog.isNull(); }),
                 dialogs_.end());
  dialogs_.emplace_back(box);
  box->setProperty(kAskingThread, request.thread);
  // Copied because the request is only a reference and the answer comes after Ask has returned.
  const unsigned fallback = request.default_button;
  QObject::connect(box, &QMessageBox::finished, box, [box, answer = std::move(answer), fallback] {
    answer(AnswerOf(*box, fallback));
    box->deleteLater();
  });
  // show returns at once, so the Qt thread keeps serving the other windows while the question is
  // open.
  box->show();
}

void Screen::Dismiss(int thread) {
  for (const QPointer<QWidget>& dialog : dialogs_) {
    // The cast gives null for a dialog already deleted and for the page setup dialog, so both are
    // passed over. Rejecting a box emits finished, which delivers the answer to the waiting
    // thread.
    auto* box = qobject_cast<QMessageBox*>(dialog.data());
    if (box != nullptr && box->property(kAskingThread).toInt() == thread) box->reject();
  }
}

void Screen::Perform(rt::WindowId, rt::StandardAction action) {
  switch (action) {
    case rt::StandardAction::PrintSetup: {
      // One printer is kept for later dialogs, so the page settings chosen last time are still
      // there.
      if (!printer_) printer_ = std::make_unique<QPrinter>();
      auto* dialog = new QPageSetupDialog(printer_.get(), DialogParent());
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      dialogs_.emplace_back(dialog);
      dialog->open();
      break;
    }
    case rt::StandardAction::Cut:
    case rt::StandardAction::Copy:
    case rt::StandardAction::Paste:
      ClipboardAction(QApplication::focusWidget(), action);
      break;
    case rt::StandardAction::Tile:
      if (frame_) frame_->Area().tileSubWindows();
      break;
    case rt::StandardAction::Cascade:
      if (frame_) frame_->Area().cascadeSubWindows();
      break;
    case rt::StandardAction::HelpOnHelp: {
      QMessageBox* box = MakeHelpOnHelp(DialogParent());
      dialogs_.emplace_back(box);
      box->show();
      break;
    }
    case rt::StandardAction::Close:
    case rt::StandardAction::None:
      break;
  }
}

void Screen::EndOfBatch() {
  if (frame_) frame_->Reveal();
}

void Screen::ProgramEnded() {
  if (ended_) ended_();
}

FrameView* Screen::Frame() const { return frame_.data(); }

ChildView* Screen::Child(rt::WindowId window) const {
  auto it = children_.find(window);
  return it == children_.end() ? nullptr : it->second.get();
}

std::vector<rt::WindowId> Screen::Windows() const {
  std::vector<rt::WindowId> windows;
  for (const auto& entry : shown_) windows.push_back(entry.first);
  return windows;
}

bool Screen::EveryWindowPainted() const {
  for (const auto& [window, snapshot] : shown_) {
    if (!snapshot->hidden && painted_windows_.count(window) == 0) return false;
  }
  // With no window shown the answer is false, so a program that has not opened one yet does not
  // count as painted.
  return !shown_.empty();
}

}  // namespace qtdisplay
