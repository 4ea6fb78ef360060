/*
 * Turns the items of the thread's queue into the events that the window's code handles one at a
 * time. NextEvent pops an item and gives input meant for this window to Apply, which picks a
 * handler by the kind of input. A handler brings the window's state and the bound variables up to
 * date and returns true when the window's code is to see an event; on false the loop takes the
 * next item. The result is a reference to current_, so it holds until the next call.
 */
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/window/window.h"

namespace rt {

const Event& Window::NextEvent() {
  for (;;) {
    QueueItem item;
    // When Pop fails the loop ends with CloseDown, without taking a key from the keyboard queue.
    if (!context_->Pop(item)) {
      current_ = Event{event::CloseDown};
      return current_;
    }
    Event next;
    bool made = false;
    switch (item.kind) {
      case QueueItem::Kind::Event:
        next = item.event;
        made = true;
        break;
      case QueueItem::Kind::Timer:
      case QueueItem::Kind::Input:
        // Timers and input belong to one window. Those for another window open on this thread are
        // put aside for it, and those for a window that is not open here are dropped.
        if (item.window != state_.id) {
          if (OpenOnThisThread(item.window)) context_->Defer(std::move(item));
          break;
        }
        if (item.kind == QueueItem::Kind::Timer) {
          next.code = event::Timer;
          made = true;
        } else {
          made = Apply(item.input, next);
        }
        break;
    }
    // Input that made no event must not reach the keyboard queue below, or it would use up a key
    // that belongs to the next event returned.
    if (!made) continue;
    auto& keyboard = context_->Keyboard();
    // Each returned event takes at most one waiting key, which replaces a key_code that a handler
    // has set.
    if (!keyboard.empty()) {
      next.key_code = keyboard.front();
      keyboard.pop_front();
    }
    current_ = next;
    return current_;
  }
}

// The event goes through the queue, so current_ stays as it is until a NextEvent call pops the
// item.
void Window::Post(int event, int field) {
  QueueItem item;
  item.event.code = event;
  item.event.field = field;
  context_->Push(std::move(item));
}

bool Window::Apply(const InputMessage& input, Event& event) {
  // Set before the dispatch, so that handlers which fill in just the code keep field and row.
  // Handlers that assign a whole new Event drop both.
  event.field = input.field;
  event.row = input.row;
  switch (input.kind) {
    case InputKind::MenuChosen:
      return OnMenuChosen(input, event);
    case InputKind::KeyPressed:
      return OnKeyPressed(input, event);
    case InputKind::Resized:
    case InputKind::Activated:
    case InputKind::CloseAsked:
      return OnWindowInput(input, event);
    case InputKind::ButtonPressed:
      return OnControlInput(input, event, &Window::OnButton);
    case InputKind::EntryEdited:
    case InputKind::EntryCommitted:
      return OnControlInput(input, event, &Window::OnEntry);
    case InputKind::BoxChecked:
      return OnControlInput(input, event, &Window::OnCheckBox);
    case InputKind::RowSelected:
    case InputKind::RowActivated:
    case InputKind::DropRowPicked:
      return OnControlInput(input, event, &Window::OnRowChosen);
    case InputKind::NodeExpanded:
    case InputKind::NodeContracted:
      return OnControlInput(input, event, &Window::OnNodeToggled);
  }
  return false;
}

bool Window::OnMenuChosen(const InputMessage& input, Event& event) {
  // This has to come before MenuItem, whose result is dereferenced at once.
  if (!state_.MenuEntryUsable(input.field)) return false;
  const StandardAction action = state_.MenuItem(input.field)->action;
  if (action == StandardAction::None) {
    event.code = event::Accepted;
    return true;
  }
  // Close becomes an event, so the window's code gets to act on it; the other standard actions go
  // to the display and make no event.
  if (action == StandardAction::Close) {
    event = Event{event::CloseWindow};
    return true;
  }
  CurrentRuntime().GetDisplay().PerformStandardAction(state_.id, action);
  return false;
}

bool Window::OnKeyPressed(const InputMessage& input, Event& event) {
  if (!IsAlerted(input.key)) return false;
  event = Event{event::AlertKey};
  event.key_code = input.key;
  return true;
}

bool Window::OnWindowInput(const InputMessage& input, Event& event) {
  switch (input.kind) {
    case InputKind::Resized:
      // The new size is stored first, so code that handles Sized already finds it in state_.
      state_.size = Size{input.width, input.height};
      event = Event{event::Sized};
      return true;
    case InputKind::Activated:
      event = Event{event::GainFocus};
      return true;
    case InputKind::CloseAsked:
      event = Event{event::CloseWindow};
      return true;
    default:
      return false;
  }
}

bool Window::OnControlInput(const InputMessage& input, Event& event, ControlHandler handler) {
  // Input for a control that cannot be used is dropped here, so the handlers need no such check
  // and can rely on the control being there.
  if (!state_.ControlUsable(input.field)) return false;
  ControlSnapshot& shown = *state_.Control(input.field);
  return (this->*handler)(input, ControlAt{shown, BindingOf(shown)}, event);
}

bool Window::OnButton(const InputMessage&, ControlAt, Event& event) {
  event.code = event::Accepted;
  return true;
}

bool Window::OnEntry(const InputMessage& input, ControlAt control, Event& event) {
  if (input.kind == InputKind::EntryEdited) {
    // Unfinished typing is kept apart from the bound variable; ReadBoundVariables shows it in
    // preference to the variable, so a Display in between does not wipe it out.
    control.bound.edited = input.text;
    return false;
  }
  // Once edited is empty, the next Display shows the variable's own value again.
  control.bound.edited.reset();
  if (control.bound.text) control.bound.text->Set(input.text);
  control.shown.text = input.text;
  event.code = event::Accepted;
  return true;
}

bool Window::OnCheckBox(const InputMessage& input, ControlAt control, Event& event) {
  const std::string& value = input.checked ? control.shown.true_value : control.shown.false_value;
  // A byte variable needs numeric check values: strtol gives 0 for text that does not start with a
  // number, and the cast keeps the low eight bits, so "300" would be stored as 44.
  if (control.bound.byte != nullptr) {
    *control.bound.byte = static_cast<std::uint8_t>(std::strtol(value.c_str(), nullptr, 10));
  }
  if (control.bound.text) control.bound.text->Set(value);
  event.code = event::Accepted;
  return true;
}

bool Window::OnRowChosen(const InputMessage& input, ControlAt control, Event& event) {
  // Checked before selected and focus change, so a row the list does not hold leaves both as they
  // were.
  if (!control.bound.HoldsRow(input.row)) return false;
  control.shown.selected = input.row;
  state_.focus = input.field;
  if (input.kind == InputKind::RowSelected) {
    event.code = event::NewSelection;
    return true;
  }
  event.code = event::Accepted;
  event.key_code = input.key != 0 ? input.key : key::MouseLeft2;
  return true;
}

bool Window::OnNodeToggled(const InputMessage& input, ControlAt control, Event& event) {
  const std::optional<ColumnFormat>& column = control.shown.column;
  if (!control.bound.HoldsRow(input.row) || !column || column->TreeField() < 0) return false;
  const int tree_field = column->TreeField();
  // The size of the number is the node's depth and its sign says whether it is contracted:
  // contracting a node at 2 stores -2, and expanding it stores 2. Taking the absolute value first
  // makes a repeated request harmless.
  const long depth = std::labs(NumberOf(control.bound.rows->RowField(input.row, tree_field)));
  const bool expand = input.kind == InputKind::NodeExpanded;
  control.bound.rows->SetRowField(input.row, tree_field, expand ? depth : -depth);
  event.code = expand ? event::Expanded : event::Contracted;
  return true;
}

}  // namespace rt
