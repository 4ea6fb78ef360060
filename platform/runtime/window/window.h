#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/core/event.h"
#include "platform/runtime/listformat/list_format.h"
#include "platform/runtime/text/text_ref.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/snapshot.h"
#include "platform/runtime/window/window_definition.h"

namespace rt {

class Runtime;
class ThreadContext;

// A malformed window definition, reported when the window is made.
class DefinitionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A window built from its definition, owned by the thread that made it: only that thread reads or
// changes it. The display sees its published snapshots and sends input, which the thread applies in
// NextEvent.
class Window {
 public:
  Window(const WindowDefinition& definition, std::string procedure);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Bound variables and queues, set before the window opens; they must outlive it.
  void BindText(int field, TextRef variable);
  void BindByte(int field, std::uint8_t& variable);
  void BindList(int field, ListBinding& rows);

  void Open();
  // Closing a frame first closes every other window of the process and waits for their threads.
  void Close();
  bool IsOpen() const { return open_; }
  WindowId Id() const { return state_.id; }
  const std::string& Procedure() const { return state_.procedure; }

  // Waits for the next event and makes it the current one. Once the thread is asked to close, every
  // call answers with a close-down event.
  const Event& NextEvent();
  const Event& CurrentEvent() const { return current_; }
  // Publishes the window's state; the event loop calls it after every event.
  void Display();

  // The window itself.
  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return state_.caption; }
  void SetWallpaper(std::string_view image);
  const std::string& Wallpaper() const { return state_.wallpaper; }
  void SetTimer(int hundredths);
  int Timer() const { return state_.timer; }
  void HideWindow(bool hidden);
  bool WindowHidden() const { return state_.hidden; }
  Size GetSize() const { return state_.size; }
  void SetSize(Size size);
  void SetWindowProperty(int property, long value);
  long WindowProperty(int property) const;
  void SetStatusText(std::size_t zone, std::string_view text);
  void Alert(int key);
  bool IsAlerted(int key) const { return state_.alerted_keys.count(key) != 0; }
  void Focus(int field);
  int FocusField() const { return state_.focus; }

  // Controls and menu entries, by field number.
  bool HasField(int field) const;
  void SetText(int field, std::string_view text);
  std::string Text(int field) const;
  void SetHidden(int field, bool hidden);
  bool Hidden(int field) const;
  void SetDisabled(int field, bool disabled);
  bool Disabled(int field) const;
  // Whether a person could use the control now: it and the sheets and tabs that hold it are shown
  // and enabled, and so is the window (the rule the window's input follows).
  bool ControlUsable(int field) const { return state_.ControlUsable(field); }
  Rect Position(int field) const;
  void SetPosition(int field, Rect at);
  // Selecting a row from the program moves the focus to the list and makes no new-selection event.
  int Selected(int field) const;
  void Select(int field, int row);
  void SetIcon(int field, std::string_view icon);
  void SetColours(int field, long foreground, long background);
  void SetProperty(int field, int property, long value);
  long Property(int field, int property) const;

  // Typed text that the user has not committed: Update copies it into the bound variables, Discard
  // drops it (of one field, or of every field when field is 0).
  void Update();
  void Discard(int field = 0);
  // Runs every text the user reads (caption, control and menu texts) through the translator.
  void Translate(const std::function<std::string(std::string_view)>& translate);

  // Posts an event to this window's own thread.
  void Post(int event, int field = 0);

 private:
  // What a control is bound to, and the text the user typed into it but has not committed.
  struct ControlBinding {
    std::optional<TextRef> text;
    std::uint8_t* byte = nullptr;
    ListBinding* rows = nullptr;
    std::optional<std::string> edited;
    bool HoldsRow(int row) const {
      return rows != nullptr && row >= 1 && row <= static_cast<int>(rows->RowCount());
    }
  };
  // A control of the window's state with its binding: what input to a control changes.
  struct ControlAt {
    ControlSnapshot& shown;
    ControlBinding& bound;
  };
  using ControlHandler = bool (Window::*)(const InputMessage&, ControlAt, Event&);

  static Runtime& CurrentRuntime();
  // Whether a window of this id is open on the calling thread.
  static bool OpenOnThisThread(WindowId id);
  // The binding of a control of state_.
  ControlBinding& BindingOf(const ControlSnapshot& control);
  const ControlBinding& BindingOf(const ControlSnapshot& control) const;
  // Gives a published control what its bound variables and queue hold.
  static void ReadBoundVariables(ControlSnapshot& shown, const ControlBinding& bound);

  // Applies display input; true when it makes an event. Each family of input has its handler;
  // input to a control reaches its handler only while a person could use the control.
  bool Apply(const InputMessage& input, Event& event);
  bool OnMenuChosen(const InputMessage& input, Event& event);
  bool OnKeyPressed(const InputMessage& input, Event& event);
  bool OnWindowInput(const InputMessage& input, Event& event);
  bool OnControlInput(const InputMessage& input, Event& event, ControlHandler handler);
  bool OnButton(const InputMessage& input, ControlAt control, Event& event);
  bool OnEntry(const InputMessage& input, ControlAt control, Event& event);
  bool OnCheckBox(const InputMessage& input, ControlAt control, Event& event);
  bool OnRowChosen(const InputMessage& input, ControlAt control, Event& event);
  bool OnNodeToggled(const InputMessage& input, ControlAt control, Event& event);

  WindowDefinition definition_;
  ThreadContext* context_;
  bool open_ = false;
  Event current_;
  // What the window shows now; publishing copies it and adds what the bound variables hold.
  WindowSnapshot state_;
  // One per control of state_, in the same order.
  std::vector<ControlBinding> bindings_;
};

}  // namespace rt
