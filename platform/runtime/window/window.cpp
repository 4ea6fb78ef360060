/*
 * Keeps a window's live state from construction to close. The constructor copies the definition
 * into state_, which the setters change and the getters read, and sizes bindings_ to run parallel
 * to state_.controls, so that a control's place in one is its binding's place in the other. Open
 * obtains the id, enters the window in the thread's open_windows and posts the first event; Close
 * takes those steps back, and the destructor calls it too. Property setters change only state_,
 * apart from SetTimer on an open window, so the display learns of a change when Display next
 * publishes.
 */
#include "platform/runtime/window/window.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/thread_context.h"
#include "platform/runtime/core/trace.h"

namespace rt {
namespace {

// The windows open on this thread, innermost last: input for an owner waits while a modal window it
// opened is running.
thread_local std::vector<const Window*> open_windows;

// Copies a menu tree level by level, each item's children before the item itself is added; an
// empty list ends the recursion. The hidden and disabled flags are not set here, so entries start
// out shown and enabled.
std::vector<MenuItemSnapshot> MenuEntries(const std::vector<MenuItemDefinition>& items) {
  std::vector<MenuItemSnapshot> entries;
  for (const auto& item : items) {
    entries.push_back(MenuItemSnapshot{.field = item.field,
                                       .name = item.name,
                                       .text = item.text,
                                       .status_text = item.status_text,
                                       .action = item.action,
                                       .separator = item.separator,
                                       .items = MenuEntries(item.items)});
  }
  return entries;
}

// Replaces the texts in place, so a second run hands the translator its own earlier results. A
// separator's text is left alone, but its items are still visited.
void TranslateMenus(std::vector<MenuItemSnapshot>& items,
                    const std::function<std::string(std::string_view)>& translate) {
  for (auto& item : items) {
    if (!item.separator) item.text = translate(item.text);
    TranslateMenus(item.items, translate);
  }
}

// Runs `use` on the control of that field or, when there is none, on the menu entry.
template <typename State, typename Use>
void OnField(State& state, int field, Use use) {
  // Controls are looked up first, so a number shared by a control and a menu entry reaches the
  // control. `use` is compiled for both types and may touch only members they share, such as text,
  // hidden and disabled. For an unknown field it is not called at all, and callers that return a
  // value must set their default beforehand.
  if (auto* control = state.Control(field)) {
    use(*control);
  } else if (auto* entry = state.MenuItem(field)) {
    use(*entry);
  }
}

}  // namespace

Window::Window(const WindowDefinition& definition, std::string procedure)
    : definition_(definition), context_(CurrentContext()) {
  if (context_ == nullptr) throw std::logic_error("a window is made on a runtime thread");
  state_.thread = context_->Number();
  state_.procedure = std::move(procedure);
  state_.kind = definition_.kind;
  state_.caption = definition_.caption;
  state_.accessible_name = definition_.accessible_name;
  state_.icon = definition_.icon;
  state_.wallpaper = definition_.wallpaper;
  state_.size = definition_.size;
  state_.font = definition_.font;
  state_.background = definition_.background;
  state_.status_zones = definition_.status_zones;
  // One empty text per zone; SetStatusText takes its upper bound from this size.
  state_.status_texts.resize(definition_.status_zones.size());
  state_.menus = MenuEntries(definition_.menus);
  for (const auto& control : definition_.controls) {
    // Field numbers must be unique among controls, because every later lookup goes by number. Menu
    // entries are not part of this check.
    if (state_.Control(control.field) != nullptr) {
      throw DefinitionError(definition_.label + ": field " + std::to_string(control.field) +
                            " is defined twice");
    }
    // The reference holds only for this pass of the loop, since the next emplace_back may move the
    // controls.
    ControlSnapshot& shown = state_.controls.emplace_back(control);
    // Only the two list kinds have their format parsed; for other kinds column stays empty.
    // Parsing here makes a bad format stop the construction, before the window can be opened.
    if (control.kind == ControlKind::List || control.kind == ControlKind::DropList) {
      Result<ColumnFormat> parsed = ParseListFormat(control.format);
      if (!parsed.Ok()) {
        throw DefinitionError(definition_.label + ": " + control.name + ": " + parsed.Error());
      }
      shown.column = std::move(parsed).Value();
    }
  }
  // Sized once all controls are in place, because BindingOf indexes this vector by a control's
  // position.
  bindings_.resize(state_.controls.size());
}

// An open window must be destroyed while a runtime is still current: Close throws without one, and
// an exception that leaves a destructor ends the program.
Window::~Window() { Close(); }

Runtime& Window::CurrentRuntime() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) throw std::logic_error("a window needs a running runtime");
  return *runtime;
}

// The list is per thread, so the id of a window open on another thread answers false.
bool Window::OpenOnThisThread(WindowId id) {
  return std::any_of(open_windows.begin(), open_windows.end(),
                     [id](const Window* window) { return window->Id() == id; });
}

// Finds the index by the control's distance from the start of state_.controls, so the argument
// must be an element of that very vector. A copy, such as one in a published snapshot, would give
// a meaningless index.
Window::ControlBinding& Window::BindingOf(const ControlSnapshot& control) {
  return bindings_[static_cast<std::size_t>(&control - state_.controls.data())];
}

const Window::ControlBinding& Window::BindingOf(const ControlSnapshot& control) const {
  return const_cast<Window*>(this)->BindingOf(control);
}

// Binding a field that names no control does nothing, here and in the two methods below.
void Window::BindText(int field, TextRef variable) {
  if (const ControlSnapshot* control = state_.Control(field)) BindingOf(*control).text = variable;
}

void Window::BindByte(int field, std::uint8_t& variable) {
  if (const ControlSnapshot* control = state_.Control(field)) BindingOf(*control).byte = &variable;
}

void Window::BindList(int field, ListBinding& rows) {
  if (const ControlSnapshot* control = state_.Control(field)) BindingOf(*control).rows = &rows;
}

void Window::Open() {
  if (open_) return;
  Runtime& runtime = CurrentRuntime();
  // The id comes first because the timer below is set under it. A timer chosen before opening was
  // only stored by SetTimer and is started here.
  state_.id = runtime.RegisterWindow(context_->Number());
  open_ = true;
  open_windows.push_back(this);
  trace::Write("window open", state_.procedure);
  if (state_.timer > 0) {
    runtime.GetTimers().Set(state_.id, runtime.Context(context_->Number()), state_.timer);
  }
  Post(event::OpenWindow);
  Display();
}

void Window::Close() {
  if (!open_) return;
  Runtime& runtime = CurrentRuntime();
  // Runs while this window is still registered and open; its own teardown starts only after the
  // others are gone.
  if (definition_.kind == WindowKind::ApplicationFrame) runtime.CloseOthersAndWait();
  runtime.GetTimers().Set(state_.id, nullptr, 0);
  runtime.UnregisterWindow(state_.id);
  runtime.GetDisplay().Closed(state_.id);
  trace::Write("window close", state_.procedure);
  // Removes the window by address wherever it stands, so windows need not close in the reverse
  // order of opening.
  open_windows.erase(std::remove(open_windows.begin(), open_windows.end(), this),
                     open_windows.end());
  open_ = false;
  // Comes last, so that by the time input is delivered again this window is no longer in
  // open_windows.
  context_->Redeliver();
}

// The variable cuts the text to its own width while the control keeps all of it: "ABCDEF" typed
// into a FixedText<4> leaves "ABCD" in the variable and "ABCDEF" in state_, and Text then answers
// "ABCD". Clearing edited comes last, as both copies read from it, and makes a second Update do
// nothing.
void Window::Update() {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    ControlBinding& bound = bindings_[i];
    if (!bound.edited) continue;
    if (bound.text) bound.text->Set(*bound.edited);
    state_.controls[i].text = *bound.edited;
    bound.edited.reset();
  }
}

void Window::Discard(int field) {
  for (const auto& control : state_.controls) {
    if (field == 0 || control.field == field) BindingOf(control).edited.reset();
  }
}

// Changes only the texts in state_; bound variables and definition_ keep theirs.
void Window::Translate(const std::function<std::string(std::string_view)>& translate) {
  state_.caption = translate(state_.caption);
  for (auto& control : state_.controls) control.text = translate(control.text);
  TranslateMenus(state_.menus, translate);
}

void Window::SetCaption(std::string_view caption) { state_.caption = caption; }
void Window::SetWallpaper(std::string_view image) { state_.wallpaper = image; }

// A negative time counts as 0. Before the window opens the value is only stored, because there is
// no id yet to set a timer under.
void Window::SetTimer(int hundredths) {
  state_.timer = std::max(hundredths, 0);
  if (!open_) return;
  Runtime& runtime = CurrentRuntime();
  runtime.GetTimers().Set(state_.id, runtime.Context(context_->Number()), state_.timer);
}

void Window::HideWindow(bool hidden) { state_.hidden = hidden; }
void Window::SetSize(Size size) { state_.size = size; }
void Window::SetWindowProperty(int property, long value) { state_.properties[property] = value; }

// Looks up with find, so reading an unset property adds no entry; it answers 0, just like a
// property stored as 0.
long Window::WindowProperty(int property) const {
  auto it = state_.properties.find(property);
  return it == state_.properties.end() ? 0 : it->second;
}

// Zones count from 0: with three zones, 0 to 2 are accepted and 3 is ignored.
void Window::SetStatusText(std::size_t zone, std::string_view text) {
  if (zone < state_.status_texts.size()) state_.status_texts[zone] = text;
}

void Window::Alert(int key) { state_.alerted_keys.insert(key); }

// Only controls take the focus; the number of a menu entry leaves it where it was.
void Window::Focus(int field) {
  if (state_.Control(field) != nullptr) state_.focus = field;
}

bool Window::HasField(int field) const {
  return state_.Control(field) != nullptr || state_.MenuItem(field) != nullptr;
}

void Window::SetText(int field, std::string_view text) {
  OnField(state_, field, [text](auto& entry) { entry.text = text; });
}

// For a bound control the variable is the answer, not state_, so text still waiting in edited does
// not show here before Update. An unknown field gives an empty string.
std::string Window::Text(int field) const {
  if (const ControlSnapshot* control = state_.Control(field)) {
    const ControlBinding& bound = BindingOf(*control);
    return bound.text ? std::string(bound.text->Get()) : control->text;
  }
  const MenuItemSnapshot* entry = state_.MenuItem(field);
  return entry == nullptr ? std::string() : entry->text;
}

void Window::SetHidden(int field, bool hidden) {
  OnField(state_, field, [hidden](auto& entry) { entry.hidden = hidden; });
}

// Tells the field's own flag only; a control on a hidden sheet still answers false. ControlUsable
// takes the parents into account.
bool Window::Hidden(int field) const {
  bool hidden = false;
  OnField(state_, field, [&hidden](const auto& entry) { hidden = entry.hidden; });
  return hidden;
}

void Window::SetDisabled(int field, bool disabled) {
  OnField(state_, field, [disabled](auto& entry) { entry.disabled = disabled; });
}

bool Window::Disabled(int field) const {
  bool disabled = false;
  OnField(state_, field, [&disabled](const auto& entry) { disabled = entry.disabled; });
  return disabled;
}

// An unknown field gives the default Rect: position 0, 0 with width and height kDefaultSize, not
// 0.
Rect Window::Position(int field) const {
  const ControlSnapshot* control = state_.Control(field);
  return control == nullptr ? Rect{} : control->at;
}

void Window::SetPosition(int field, Rect at) {
  if (ControlSnapshot* control = state_.Control(field)) control->at = at;
}

int Window::Selected(int field) const {
  const ControlSnapshot* control = state_.Control(field);
  return control == nullptr ? 0 : control->selected;
}

// Rows count from 1, and 0 or less clears the selection: -3 is stored as 0. The row is not
// compared with the row count, and the focus moves even when the selection is cleared.
void Window::Select(int field, int row) {
  ControlSnapshot* control = state_.Control(field);
  if (control == nullptr) return;
  control->selected = std::max(row, 0);
  state_.focus = field;
}

void Window::SetIcon(int field, std::string_view icon) {
  if (ControlSnapshot* control = state_.Control(field)) control->icon = icon;
}

void Window::SetColours(int field, long foreground, long background) {
  if (ControlSnapshot* control = state_.Control(field)) {
    control->foreground = foreground;
    control->background = background;
  }
}

void Window::SetProperty(int field, int property, long value) {
  if (ControlSnapshot* control = state_.Control(field)) control->properties[property] = value;
}

long Window::Property(int field, int property) const {
  const ControlSnapshot* control = state_.Control(field);
  if (control == nullptr) return 0;
  auto it = control->properties.find(property);
  return it == control->properties.end() ? 0 : it->second;
}

}  // namespace rt
