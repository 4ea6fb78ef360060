/*
 * Runs a program on its own thread while the test's thread plays the part of Qt's main loop. Input
 * from the screen goes through the display to the program, and an observer copies it into a list
 * guarded by a mutex. Waiting is done by pumping Qt's events until a condition holds, since
 * blocking the thread would stop the drawing that the condition may depend on. The destructor
 * relies on this too: the program must end and its last work be drawn before the screen is
 * detached.
 */
#include "platform/qt/tests/qt_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "platform/qt/child_view.h"
#include "platform/qt/control_view.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/thread_context.h"

namespace qtdisplay::testing {

QtProgram::QtProgram(std::function<int()> entry, bool window_manager)
    : screen_([this](rt::WindowId window,
                     rt::InputMessage input) { return display_.Send(window, std::move(input)); },
              window_manager) {
  display_.ObserveInput([this](rt::WindowId window, const rt::InputMessage& input) {
    std::lock_guard lock(sent_mutex_);
    sent_.emplace_back(window, input);
  });
  // The observer and the screen are in place before the program's thread is created, so its first
  // windows and input are not missed.
  display_.AttachScreen(screen_);
  program_ = std::make_unique<ProgramThread>(display_, &idle_, std::move(entry));
}

QtProgram::~QtProgram() {
  // Only a frame on screen can be asked to close; FrameId is 0 without one.
  if (!program_->Finished() && screen_.FrameId() != 0) {
    display_.Send(screen_.FrameId(), MakeInput(rt::InputKind::CloseAsked, 0));
  }
  WaitFor([this] { return program_->Finished(); });
  program_->Join();
  // Draw what the ending program published (its windows going), then let go of the screen.
  WaitFor([this] { return !display_.HasPendingWork(); });
  display_.DetachScreen();
}

bool QtProgram::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents alone can leave deleteLater() objects alive outside a running loop, so they
    // are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    // Waits for the next event, or a few milliseconds when none comes: tasks from window threads
    // arrive as queued calls, which wake the loop.
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

bool QtProgram::Settle() {
  // Twice in a row, since drawing a snapshot can send input of its own (a window activated).
  int quiet = 0;
  return WaitFor([&] {
    // Any work seen resets the count: quiet, busy, quiet, quiet gives 1, 0, 1, 2.
    quiet = idle_.BusyCount() == 0 && !display_.HasPendingWork() ? quiet + 1 : 0;
    return quiet >= 2;
  });
}

rt::WindowId QtProgram::Window(std::string_view procedure) const {
  rt::WindowId found = 0;
  for (const rt::WindowId window : screen_.Windows()) {
    const ChildView* child = screen_.Child(window);
    const QWidget* shell = child != nullptr ? child->Shell() : nullptr;
    const QString name =
        QString::fromUtf8(procedure.data(), static_cast<qsizetype>(procedure.size()));
    if (shell != nullptr && shell->objectName() == name) {
      // The highest id wins.
      found = std::max(found, window);
    }
  }
  return found;
}

std::vector<QtProgram::SentInput> QtProgram::Sent() const {
  std::lock_guard lock(sent_mutex_);
  return sent_;
}

bool QtProgram::Post(int event, rt::ThreadNumber thread) {
  // Stays false when no context is found for the thread.
  bool posted = false;
  display_.WithRuntime([&](rt::Runtime& runtime) {
    if (auto context = runtime.Context(thread)) {
      rt::QueueItem item;
      item.event.code = event;
      context->Push(std::move(item));
      posted = true;
    }
  });
  return posted;
}

rt::ThreadNumber QtProgram::ActiveThread() {
  rt::ThreadNumber active = 0;
  display_.WithRuntime([&](rt::Runtime& runtime) { active = runtime.ActiveThread(); });
  return active;
}

}  // namespace qtdisplay::testing
