#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/core/event.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/listformat/list_format.h"
#include "platform/runtime/text/text_ref.h"
#include "platform/runtime/window/list_binding.h"
#include "platform/runtime/window/snapshot.h"
#include "platform/runtime/window/window_definition.h"

namespace rt {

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
  WindowId Id() const { return id_; }
  const std::string& Procedure() const { return procedure_; }
  const WindowDefinition& Definition() const { return definition_; }

  // Waits for the next event and makes it the current one. Once the thread is asked to close, every
  // call answers with a close-down event.
  const Event& NextEvent();
  const Event& CurrentEvent() const { return current_; }
  // Publishes the window's state; the event loop calls it after every event.
  void Display();

  // The window itself.
  void SetCaption(std::string_view caption);
  const std::string& Caption() const { return caption_; }
  void SetWallpaper(std::string_view image);
  const std::string& Wallpaper() const { return wallpaper_; }
  void SetTimer(int hundredths);
  int Timer() const { return timer_; }
  void HideWindow(bool hidden);
  bool WindowHidden() const { return hidden_; }
  Size GetSize() const { return size_; }
  void SetSize(Size size);
  void SetWindowProperty(int property, long value);
  long WindowProperty(int property) const;
  void SetStatusText(std::size_t zone, std::string_view text);
  void Alert(int key);
  bool IsAlerted(int key) const { return alerted_.count(key) != 0; }
  void Focus(int field);
  int FocusField() const { return focus_; }

  // Controls and menu entries, by field number.
  bool HasField(int field) const;
  void SetText(int field, std::string_view text);
  std::string Text(int field) const;
  void SetHidden(int field, bool hidden);
  bool Hidden(int field) const;
  void SetDisabled(int field, bool disabled);
  bool Disabled(int field) const;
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
  struct ControlState;
  struct MenuState;

  ControlState* FindControl(int field);
  const ControlState* FindControl(int field) const;
  MenuState* FindMenu(int field);
  const MenuState* FindMenu(int field) const;
  bool Usable(const ControlState& control) const;
  bool MenuUsable(int field) const;
  // Applies display input; true when it makes an event.
  bool Apply(const InputMessage& input, Event& event);
  void ReadBoundVariables(ControlSnapshot& control, const ControlState& state) const;
  std::vector<RowSnapshot> ListRows(const ControlState& state) const;
  MenuItemSnapshot MenuSnapshot(const MenuItemDefinition& item) const;

  WindowDefinition definition_;
  std::string procedure_;
  ThreadContext* context_;
  WindowId id_ = 0;
  bool open_ = false;
  Event current_;
  std::uint64_t version_ = 0;

  std::string caption_;
  std::string wallpaper_;
  Size size_;
  bool hidden_ = false;
  int timer_ = 0;
  int focus_ = 0;
  std::set<int> alerted_;
  std::map<int, long> properties_;
  std::vector<std::string> status_texts_;

  std::vector<std::unique_ptr<ControlState>> controls_;
  std::map<int, MenuState> menus_;
};

}  // namespace rt
