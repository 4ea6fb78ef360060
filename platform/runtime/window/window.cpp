#include "platform/runtime/window/window.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/runtime.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"

namespace rt {
namespace {

// The windows open on this thread, innermost last: input for an owner waits while a modal window it
// opened is running.
thread_local std::vector<const Window*> open_windows;

bool OpenOnThisThread(WindowId id) {
  return std::any_of(open_windows.begin(), open_windows.end(),
                     [id](const Window* window) { return window->Id() == id; });
}

std::string TextOf(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<long>(value));
}

long NumberOf(const FieldValue& value) {
  if (const auto* number = std::get_if<long>(&value)) return *number;
  return std::strtol(std::get<std::string>(value).c_str(), nullptr, 10);
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

Runtime& CurrentRuntime() {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr) throw std::logic_error("a window needs a running runtime");
  return *runtime;
}

}  // namespace

struct Window::ControlState {
  const ControlDefinition* definition = nullptr;
  std::string text;
  std::string icon;
  Rect at;
  bool hidden = false;
  bool disabled = false;
  int selected = 0;
  long foreground = kNoColour;
  long background = kNoColour;
  std::map<int, long> properties;
  std::optional<ColumnFormat> column;
  std::optional<TextRef> text_variable;
  std::optional<std::string> edited;
  std::uint8_t* byte_variable = nullptr;
  ListBinding* rows = nullptr;
};

struct Window::MenuState {
  const MenuItemDefinition* definition = nullptr;
  // The menu that holds the entry, 0 for a menu of the menu bar.
  int parent = 0;
  std::string text;
  bool hidden = false;
  bool disabled = false;
};

Window::Window(const WindowDefinition& definition, std::string procedure)
    : definition_(definition), procedure_(std::move(procedure)), context_(CurrentContext()) {
  if (context_ == nullptr) throw std::logic_error("a window is made on a runtime thread");
  caption_ = definition_.caption;
  wallpaper_ = definition_.wallpaper;
  size_ = definition_.size;
  status_texts_.resize(definition_.status_zones.size());
  for (const auto& control : definition_.controls) {
    if (FindControl(control.field) != nullptr) {
      throw DefinitionError(definition_.label + ": field " + std::to_string(control.field) +
                            " is defined twice");
    }
    auto state = std::make_unique<ControlState>();
    state->definition = &control;
    state->text = control.text;
    state->icon = control.icon;
    state->at = control.at;
    state->foreground = control.foreground;
    state->background = control.background;
    if (control.kind == ControlKind::List || control.kind == ControlKind::DropList) {
      Result<ColumnFormat> parsed = ParseListFormat(control.format);
      if (!parsed.Ok()) {
        throw DefinitionError(definition_.label + ": " + control.name + ": " + parsed.Error());
      }
      state->column = std::move(parsed).Value();
    }
    controls_.push_back(std::move(state));
  }
  std::function<void(const std::vector<MenuItemDefinition>&, int)> add_menus =
      [&](const std::vector<MenuItemDefinition>& items, int parent) {
        for (const auto& item : items) {
          if (!item.separator) menus_[item.field] = MenuState{&item, parent, item.text};
          add_menus(item.items, item.field);
        }
      };
  add_menus(definition_.menus, 0);
}

Window::~Window() { Close(); }

Window::ControlState* Window::FindControl(int field) {
  for (auto& control : controls_) {
    if (control->definition->field == field) return control.get();
  }
  return nullptr;
}

const Window::ControlState* Window::FindControl(int field) const {
  return const_cast<Window*>(this)->FindControl(field);
}

Window::MenuState* Window::FindMenu(int field) {
  auto it = menus_.find(field);
  return it == menus_.end() ? nullptr : &it->second;
}

const Window::MenuState* Window::FindMenu(int field) const {
  return const_cast<Window*>(this)->FindMenu(field);
}

void Window::BindText(int field, TextRef variable) {
  if (ControlState* control = FindControl(field)) control->text_variable = variable;
}

void Window::BindByte(int field, std::uint8_t& variable) {
  if (ControlState* control = FindControl(field)) control->byte_variable = &variable;
}

void Window::BindList(int field, ListBinding& rows) {
  if (ControlState* control = FindControl(field)) control->rows = &rows;
}

void Window::Open() {
  if (open_) return;
  Runtime& runtime = CurrentRuntime();
  id_ = runtime.RegisterWindow(context_->Number());
  open_ = true;
  open_windows.push_back(this);
  trace::Write("window open", procedure_);
  if (timer_ > 0) runtime.GetTimers().Set(id_, runtime.Context(context_->Number()), timer_);
  Post(event::OpenWindow);
  Display();
}

void Window::Close() {
  if (!open_) return;
  Runtime& runtime = CurrentRuntime();
  if (definition_.kind == WindowKind::ApplicationFrame) runtime.CloseOthersAndWait();
  runtime.GetTimers().Set(id_, nullptr, 0);
  runtime.UnregisterWindow(id_);
  runtime.GetDisplay().Closed(id_);
  trace::Write("window close", procedure_);
  open_windows.erase(std::remove(open_windows.begin(), open_windows.end(), this), open_windows.end());
  open_ = false;
  context_->Redeliver();
}

const Event& Window::NextEvent() {
  for (;;) {
    QueueItem item;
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
        if (item.window != id_) {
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
    if (!made) continue;
    auto& keyboard = context_->Keyboard();
    if (!keyboard.empty()) {
      next.key_code = keyboard.front();
      keyboard.pop_front();
    }
    current_ = next;
    return current_;
  }
}

bool Window::Usable(const ControlState& control) const {
  for (const ControlState* at = &control; at != nullptr;) {
    if (at->hidden || at->disabled) return false;
    const int parent = at->definition->parent;
    at = parent == 0 ? nullptr : FindControl(parent);
  }
  return !hidden_;
}

bool Window::MenuUsable(int field) const {
  for (const MenuState* at = FindMenu(field); at != nullptr;) {
    if (at->hidden || at->disabled) return false;
    at = at->parent == 0 ? nullptr : FindMenu(at->parent);
  }
  return FindMenu(field) != nullptr;
}

bool Window::Apply(const InputMessage& input, Event& event) {
  event.field = input.field;
  event.row = input.row;
  switch (input.kind) {
    case InputKind::MenuChosen: {
      if (!MenuUsable(input.field)) return false;
      const StandardAction action = FindMenu(input.field)->definition->action;
      if (action == StandardAction::None) {
        event.code = event::Accepted;
        return true;
      }
      if (action == StandardAction::Close) {
        event = Event{event::CloseWindow};
        return true;
      }
      CurrentRuntime().GetDisplay().PerformStandardAction(id_, action);
      return false;
    }
    case InputKind::KeyPressed:
      if (!IsAlerted(input.key)) return false;
      event = Event{event::AlertKey};
      event.key_code = input.key;
      return true;
    case InputKind::Resized:
      size_ = Size{input.width, input.height};
      event = Event{event::Sized};
      return true;
    case InputKind::Activated:
      event = Event{event::GainFocus};
      return true;
    case InputKind::CloseAsked:
      event = Event{event::CloseWindow};
      return true;
    default:
      break;
  }

  ControlState* control = FindControl(input.field);
  if (control == nullptr || !Usable(*control)) return false;
  const auto row_count = control->rows == nullptr ? 0 : static_cast<int>(control->rows->RowCount());
  const bool row_exists = input.row >= 1 && input.row <= row_count;
  switch (input.kind) {
    case InputKind::ButtonPressed:
      event.code = event::Accepted;
      return true;
    case InputKind::EntryEdited:
      control->edited = input.text;
      return false;
    case InputKind::EntryCommitted:
      control->edited.reset();
      if (control->text_variable) control->text_variable->Set(input.text);
      control->text = input.text;
      event.code = event::Accepted;
      return true;
    case InputKind::BoxChecked: {
      const std::string& value =
          input.checked ? control->definition->true_value : control->definition->false_value;
      if (control->byte_variable != nullptr) {
        *control->byte_variable = static_cast<std::uint8_t>(std::strtol(value.c_str(), nullptr, 10));
      }
      if (control->text_variable) control->text_variable->Set(value);
      event.code = event::Accepted;
      return true;
    }
    case InputKind::RowSelected:
      if (!row_exists) return false;
      control->selected = input.row;
      focus_ = input.field;
      event.code = event::NewSelection;
      return true;
    case InputKind::RowActivated:
    case InputKind::DropRowPicked:
      if (!row_exists) return false;
      control->selected = input.row;
      focus_ = input.field;
      event.code = event::Accepted;
      event.key_code = input.key != 0 ? input.key : key::MouseLeft2;
      return true;
    case InputKind::NodeExpanded:
    case InputKind::NodeContracted: {
      if (!row_exists || !control->column || control->column->TreeField() < 0) return false;
      const int tree_field = control->column->TreeField();
      const long depth = std::labs(NumberOf(control->rows->RowField(input.row, tree_field)));
      const bool expand = input.kind == InputKind::NodeExpanded;
      control->rows->SetRowField(input.row, tree_field, expand ? depth : -depth);
      event.code = expand ? event::Expanded : event::Contracted;
      return true;
    }
    default:
      return false;
  }
}

void Window::Post(int event, int field) {
  QueueItem item;
  item.event.code = event;
  item.event.field = field;
  context_->Push(std::move(item));
}

void Window::Update() {
  for (auto& control : controls_) {
    if (!control->edited) continue;
    if (control->text_variable) control->text_variable->Set(*control->edited);
    control->text = *control->edited;
    control->edited.reset();
  }
}

void Window::Discard(int field) {
  for (auto& control : controls_) {
    if (field == 0 || control->definition->field == field) control->edited.reset();
  }
}

void Window::Translate(const std::function<std::string(std::string_view)>& translate) {
  caption_ = translate(caption_);
  for (auto& control : controls_) control->text = translate(control->text);
  for (auto& entry : menus_) entry.second.text = translate(entry.second.text);
}

void Window::SetCaption(std::string_view caption) { caption_ = caption; }
void Window::SetWallpaper(std::string_view image) { wallpaper_ = image; }

void Window::SetTimer(int hundredths) {
  timer_ = std::max(hundredths, 0);
  if (!open_) return;
  Runtime& runtime = CurrentRuntime();
  runtime.GetTimers().Set(id_, runtime.Context(context_->Number()), timer_);
}

void Window::HideWindow(bool hidden) { hidden_ = hidden; }
void Window::SetSize(Size size) { size_ = size; }
void Window::SetWindowProperty(int property, long value) { properties_[property] = value; }

long Window::WindowProperty(int property) const {
  auto it = properties_.find(property);
  return it == properties_.end() ? 0 : it->second;
}

void Window::SetStatusText(std::size_t zone, std::string_view text) {
  if (zone < status_texts_.size()) status_texts_[zone] = text;
}

void Window::Alert(int key) { alerted_.insert(key); }

void Window::Focus(int field) {
  if (FindControl(field) != nullptr) focus_ = field;
}

bool Window::HasField(int field) const {
  return FindControl(field) != nullptr || FindMenu(field) != nullptr;
}

void Window::SetText(int field, std::string_view text) {
  if (ControlState* control = FindControl(field)) {
    control->text = text;
  } else if (MenuState* menu = FindMenu(field)) {
    menu->text = text;
  }
}

std::string Window::Text(int field) const {
  if (const ControlState* control = FindControl(field)) {
    return control->text_variable ? std::string(control->text_variable->Get()) : control->text;
  }
  if (const MenuState* menu = FindMenu(field)) return menu->text;
  return {};
}

void Window::SetHidden(int field, bool hidden) {
  if (ControlState* control = FindControl(field)) {
    control->hidden = hidden;
  } else if (MenuState* menu = FindMenu(field)) {
    menu->hidden = hidden;
  }
}

bool Window::Hidden(int field) const {
  if (const ControlState* control = FindControl(field)) return control->hidden;
  if (const MenuState* menu = FindMenu(field)) return menu->hidden;
  return false;
}

void Window::SetDisabled(int field, bool disabled) {
  if (ControlState* control = FindControl(field)) {
    control->disabled = disabled;
  } else if (MenuState* menu = FindMenu(field)) {
    menu->disabled = disabled;
  }
}

bool Window::Disabled(int field) const {
  if (const ControlState* control = FindControl(field)) return control->disabled;
  if (const MenuState* menu = FindMenu(field)) return menu->disabled;
  return false;
}

Rect Window::Position(int field) const {
  const ControlState* control = FindControl(field);
  return control == nullptr ? Rect{} : control->at;
}

void Window::SetPosition(int field, Rect at) {
  if (ControlState* control = FindControl(field)) control->at = at;
}

int Window::Selected(int field) const {
  const ControlState* control = FindControl(field);
  return control == nullptr ? 0 : control->selected;
}

void Window::Select(int field, int row) {
  ControlState* control = FindControl(field);
  if (control == nullptr) return;
  control->selected = std::max(row, 0);
  focus_ = field;
}

void Window::SetIcon(int field, std::string_view icon) {
  if (ControlState* control = FindControl(field)) control->icon = icon;
}

void Window::SetColours(int field, long foreground, long background) {
  if (ControlState* control = FindControl(field)) {
    control->foreground = foreground;
    control->background = background;
  }
}

void Window::SetProperty(int field, int property, long value) {
  if (ControlState* control = FindControl(field)) control->properties[property] = value;
}

long Window::Property(int field, int property) const {
  const ControlState* control = FindControl(field);
  if (control == nullptr) return 0;
  auto it = control->properties.find(property);
  return it == control->properties.end() ? 0 : it->second;
}

void Window::ReadBoundVariables(ControlSnapshot& control, const ControlState& state) const {
  if (state.definition->kind == ControlKind::CheckBox) {
    if (state.byte_variable != nullptr) {
      control.checked = std::to_string(*state.byte_variable) == state.definition->true_value;
    } else if (state.text_variable) {
      control.checked = state.text_variable->Get() == state.definition->true_value;
    }
  } else if (state.edited) {
    control.text = *state.edited;
  } else if (state.text_variable) {
    control.text = std::string(state.text_variable->Get());
  }
  if (state.rows != nullptr) control.rows = ListRows(state);
}

std::vector<RowSnapshot> Window::ListRows(const ControlState& state) const {
  const ColumnFormat& column = *state.column;
  const std::size_t count = state.rows->RowCount();
  std::vector<RowSnapshot> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    RowSnapshot& row = rows[i];
    row.text = WithoutTrailingBlanks(TextOf(state.rows->RowField(i + 1, 0)));
    if (column.picture_width > 0 && row.text.size() > static_cast<std::size_t>(column.picture_width)) {
      row.text.resize(static_cast<std::size_t>(column.picture_width));
    }
    if (column.colours) {
      const int first = column.ColourField();
      row.normal_foreground = NumberOf(state.rows->RowField(i + 1, first));
      row.normal_background = NumberOf(state.rows->RowField(i + 1, first + 1));
      row.selected_foreground = NumberOf(state.rows->RowField(i + 1, first + 2));
      row.selected_background = NumberOf(state.rows->RowField(i + 1, first + 3));
    }
    if (column.icon) row.icon = NumberOf(state.rows->RowField(i + 1, column.IconField()));
    if (column.tree) row.level = NumberOf(state.rows->RowField(i + 1, column.TreeField()));
  }
  if (!column.tree || state.definition->kind != ControlKind::List) return rows;
  // A row is hidden while a contracted node above it is; a node has children when the row after
  // it is deeper.
  long hidden_below = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const long depth = std::labs(rows[i].level);
    rows[i].has_children = i + 1 < count && std::labs(rows[i + 1].level) > depth;
    if (hidden_below != 0 && depth > hidden_below) {
      rows[i].visible = false;
      continue;
    }
    hidden_below = rows[i].level < 0 && rows[i].has_children ? depth : 0;
  }
  return rows;
}

MenuItemSnapshot Window::MenuSnapshot(const MenuItemDefinition& item) const {
  MenuItemSnapshot snapshot;
  snapshot.field = item.field;
  snapshot.name = item.name;
  snapshot.text = item.text;
  snapshot.status_text = item.status_text;
  snapshot.action = item.action;
  snapshot.separator = item.separator;
  if (const MenuState* state = item.separator ? nullptr : FindMenu(item.field)) {
    snapshot.text = state->text;
    snapshot.hidden = state->hidden;
    snapshot.disabled = state->disabled;
  }
  for (const auto& inner : item.items) snapshot.items.push_back(MenuSnapshot(inner));
  return snapshot;
}

void Window::Display() {
  if (!open_) return;
  auto snapshot = std::make_shared<WindowSnapshot>();
  snapshot->id = id_;
  snapshot->thread = context_->Number();
  snapshot->procedure = procedure_;
  snapshot->kind = definition_.kind;
  snapshot->caption = caption_;
  snapshot->icon = definition_.icon;
  snapshot->wallpaper = wallpaper_;
  snapshot->size = size_;
  snapshot->font = definition_.font;
  snapshot->background = definition_.background;
  snapshot->hidden = hidden_;
  snapshot->status_zones = definition_.status_zones;
  snapshot->status_texts = status_texts_;
  snapshot->focus = focus_;
  snapshot->alerted_keys = alerted_;
  snapshot->timer = timer_;
  snapshot->properties = properties_;
  snapshot->version = ++version_;
  for (const auto& menu : definition_.menus) snapshot->menus.push_back(MenuSnapshot(menu));
  for (const auto& state : controls_) {
    const ControlDefinition& definition = *state->definition;
    ControlSnapshot control;
    control.field = definition.field;
    control.name = definition.name;
    control.kind = definition.kind;
    control.at = state->at;
    control.text = state->text;
    control.icon = state->icon;
    control.hidden = state->hidden;
    control.disabled = state->disabled;
    control.selected = state->selected;
    control.foreground = state->foreground;
    control.background = state->background;
    control.properties = state->properties;
    control.column = state->column;
    control.help = definition.help;
    control.cursor = definition.cursor;
    control.font = definition.font;
    control.drop_rows = definition.drop_rows;
    control.parent = definition.parent;
    ReadBoundVariables(control, *state);
    snapshot->controls.push_back(std::move(control));
  }
  CurrentRuntime().GetDisplay().Publish(std::move(snapshot));
}

}  // namespace rt
