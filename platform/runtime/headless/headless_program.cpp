/*
 * Runs a program's entry on a thread of its own inside a runtime session, while the caller plays
 * the person using it. An action first checks on the display that its window is open, and for a
 * control or menu entry that the latest snapshot shows it usable. It then sends one input and
 * waits for the program to come to rest, so the result can be looked at straight away. runtime_ is
 * set only while the session lives, under mutex_.
 */
#include "platform/runtime/headless/headless_program.h"

#include <stdexcept>

#include "platform/runtime/core/runtime.h"

namespace rt {
namespace {

InputMessage MakeInput(InputKind kind, int field = 0, int row = 0) {
  InputMessage input;
  input.kind = kind;
  input.field = field;
  input.row = row;
  return input;
}

}  // namespace

HeadlessProgram::HeadlessProgram(std::function<int()> entry,
                                 const std::function<void(HeadlessDisplay&)>& prepare) {
  // Runs before the thread exists, so answers scripted here are in place for the program's first
  // message box.
  if (prepare) prepare(display_);
  thread_ = std::thread([this, entry = std::move(entry)] {
    int code = 0;
    {
      Session session(RuntimeOptions{&display_, true, &idle_});
      {
        std::lock_guard lock(mutex_);
        runtime_ = &session.Get();
        started_ = true;
      }
      changed_.notify_all();
      code = entry();
      // Cleared under the lock before the session ends, so Send and AdvanceClock cannot reach a
      // runtime being destroyed. The guard is made after the session and so goes first, which
      // leaves mutex_ free while the session ends.
      std::lock_guard lock(mutex_);
      runtime_ = nullptr;
    }
    idle_.Idle();
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
      exit_code_ = code;
    }
    changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  // Without this wait an action made right after construction could come before the runtime
  // exists.
  changed_.wait(lock, [this] { return started_; });
}

HeadlessProgram::~HeadlessProgram() {
  // Does not ask the program to close: it blocks until entry returns. The thread uses the members,
  // so it must end before they do.
  if (thread_.joinable()) thread_.join();
}

bool HeadlessProgram::WaitIdle(std::chrono::steady_clock::duration deadline) {
  return idle_.WaitIdle(deadline);
}

int HeadlessProgram::Join() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  return exit_code_;
}

bool HeadlessProgram::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

std::optional<WindowId> HeadlessProgram::FindWindow(std::string_view procedure) const {
  return display_.FindWindow(procedure);
}

bool HeadlessProgram::Send(WindowId window, InputMessage input) {
  {
    // The lock keeps the session alive during Input. It is let go before WaitIdle, since the
    // program's thread needs it to leave the session when this input ends the program.
    std::lock_guard lock(mutex_);
    if (runtime_ == nullptr || !runtime_->Input(window, std::move(input))) return false;
  }
  return WaitIdle();
}

void HeadlessProgram::AdvanceClock(int hundredths) {
  {
    std::lock_guard lock(mutex_);
    // Due ticks are queued before Advance returns, so the wait below covers their handling.
    if (runtime_ != nullptr) runtime_->GetTimers().Advance(hundredths);
  }
  WaitIdle();
}

bool HeadlessProgram::ControlUsable(WindowId window, int field) const {
  // The display keeps a closed window's last snapshot, where the control may still look usable, so
  // openness is checked first.
  if (!display_.IsOpen(window)) return false;
  const SnapshotPtr snapshot = display_.Snapshot(window);
  return snapshot != nullptr && snapshot->ControlUsable(field);
}

bool HeadlessProgram::MenuUsable(WindowId window, int field) const {
  if (!display_.IsOpen(window)) return false;
  const SnapshotPtr snapshot = display_.Snapshot(window);
  return snapshot != nullptr && snapshot->MenuEntryUsable(field);
}

bool HeadlessProgram::Press(WindowId window, int field) {
  if (!ControlUsable(window, field)) return false;
  return Send(window, MakeInput(InputKind::ButtonPressed, field));
}

bool HeadlessProgram::Choose(WindowId window, int field) {
  if (!MenuUsable(window, field)) return false;
  return Send(window, MakeInput(InputKind::MenuChosen, field));
}

bool HeadlessProgram::Type(WindowId window, int field, std::string_view text) {
  if (!ControlUsable(window, field)) return false;
  InputMessage input = MakeInput(InputKind::EntryCommitted, field);
  input.text = text;
  return Send(window, std::move(input));
}

bool HeadlessProgram::Check(WindowId window, int field, bool checked) {
  if (!ControlUsable(window, field)) return false;
  InputMessage input = MakeInput(InputKind::BoxChecked, field);
  input.checked = checked;
  return Send(window, std::move(input));
}

bool HeadlessProgram::Select(WindowId window, int field, int row) {
  if (!ControlUsable(window, field)) return false;
  // Only the field is checked here; the row goes to the runtime as given.
  return Send(window, MakeInput(InputKind::RowSelected, field, row));
}

bool HeadlessProgram::Activate(WindowId window, int field, int row, int key) {
  if (!ControlUsable(window, field)) return false;
  InputMessage input = MakeInput(InputKind::RowActivated, field, row);
  input.key = key;
  return Send(window, std::move(input));
}

bool HeadlessProgram::Expand(WindowId window, int field, int row) {
  if (!ControlUsable(window, field)) return false;
  return Send(window, MakeInput(InputKind::NodeExpanded, field, row));
}

bool HeadlessProgram::Contract(WindowId window, int field, int row) {
  if (!ControlUsable(window, field)) return false;
  return Send(window, MakeInput(InputKind::NodeContracted, field, row));
}

bool HeadlessProgram::Pick(WindowId window, int field, int row) {
  if (!ControlUsable(window, field)) return false;
  return Send(window, MakeInput(InputKind::DropRowPicked, field, row));
}

bool HeadlessProgram::PressKey(WindowId window, int key) {
  // A key press names no field, so an open window is enough.
  if (!display_.IsOpen(window)) return false;
  InputMessage input = MakeInput(InputKind::KeyPressed);
  input.key = key;
  return Send(window, std::move(input));
}

bool HeadlessProgram::Resize(WindowId window, int width, int height) {
  if (!display_.IsOpen(window)) return false;
  InputMessage input = MakeInput(InputKind::Resized);
  input.width = width;
  input.height = height;
  return Send(window, std::move(input));
}

bool HeadlessProgram::ActivateWindow(WindowId window) {
  if (!display_.IsOpen(window)) return false;
  return Send(window, MakeInput(InputKind::Activated));
}

bool HeadlessProgram::Close(WindowId window) {
  if (!display_.IsOpen(window)) return false;
  // True does not mean that the window closed, only that the request was taken and the wait
  // succeeded; the display's IsOpen tells the rest.
  return Send(window, MakeInput(InputKind::CloseAsked));
}

}  // namespace rt
