/*
 * Turns successive window snapshots into Qt widgets and reports the person's resizing back through
 * the hooks. Show is the entry point: it settles the font, units and background, makes or updates
 * the widgets, then stores the snapshot and derives visibility, enabling, focus and size from it.
 * Widgets are kept by field number, so a later snapshot updates the existing widget instead of
 * making another. Arrange also runs when a sheet calls back, and works from the stored snapshot
 * alone.
 */
#include "platform/qt/form_widget.h"

#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <utility>
#include <vector>

#include "platform/qt/accessible_names.h"
#include "platform/qt/button_control.h"
#include "platform/qt/check_control.h"
#include "platform/qt/colours.h"
#include "platform/qt/drop_list_control.h"
#include "platform/qt/entry_control.h"
#include "platform/qt/fonts.h"
#include "platform/qt/prompt_control.h"
#include "platform/qt/sheet_control.h"
#include "platform/qt/text.h"
#include "platform/qt/tree_list_control.h"

namespace qtdisplay {
namespace {

// Drops one leading question mark, so "?Save" becomes "Save"; an empty name stays empty.
QString ObjectName(const std::string& name) {
  return FromCp1252(!name.empty() && name.front() == '?' ? name.substr(1) : name);
}

void ShowColours(QWidget& widget, const QPalette& form, const rt::ControlSnapshot& control) {
  if (control.background < 0 && control.foreground < 0) {
    // An empty palette sets no colours of its own, so the widget inherits the form's again and
    // colours from an earlier snapshot go away.
    widget.setPalette(QPalette());
    return;
  }
  QPalette palette = form;
  if (const auto background = ColourFrom(control.background)) {
    palette.setColor(QPalette::Base, *background);
    palette.setColor(QPalette::Window, *background);
    palette.setColor(QPalette::Button, *background);
  }
  if (const auto foreground = ColourFrom(control.foreground)) {
    palette.setColor(QPalette::Text, *foreground);
    palette.setColor(QPalette::WindowText, *foreground);
    palette.setColor(QPalette::ButtonText, *foreground);
  }
  widget.setPalette(palette);
}

}  // namespace

// The units stay unmeasured until the first Show has a font to measure. The images are held by
// reference and must outlive the form.
FormWidget::FormWidget(Images& images, Hooks hooks, QWidget* parent)
    : QWidget(parent),
      images_(images),
      hooks_(std::move(hooks)),
      units_(DialogUnits::Unmeasured()) {}

// The form is the Qt parent of what is made here and deletes it; controls_ holds plain pointers. A
// tab gets no widget, so lookups of its field give nullptr.
ControlView* FormWidget::Make(const rt::ControlSnapshot& control) {
  const int field = control.field;
  switch (control.kind) {
    case rt::ControlKind::Button:
      return new ButtonControl(field, hooks_.send, images_, this);
    case rt::ControlKind::CheckBox:
      return new CheckControl(field, hooks_.send, this);
    case rt::ControlKind::Entry:
      return new EntryControl(field, hooks_.send, this);
    case rt::ControlKind::List:
      return new TreeListControl(field, hooks_.send, images_, hooks_.list_painted, this);
    case rt::ControlKind::DropList:
      return new DropListControl(field, hooks_.send, this);
    case rt::ControlKind::Sheet:
      return new SheetControl([this] { Arrange(); }, this);
    case rt::ControlKind::Prompt:
      return new PromptControl(this);
    case rt::ControlKind::Tab:
      return nullptr;
  }
  return nullptr;
}

bool FormWidget::Show(const rt::SnapshotPtr& shown) {
  const rt::WindowSnapshot& snapshot = *shown;
  const QFont font = FontFor(snapshot.font, QApplication::font());
  // The first snapshot must enter here even if its font equals the default window_font_, or the
  // units would stay unmeasured.
  if (!shown_ || font != window_font_) {
    window_font_ = font;
    setFont(font);
    units_ = DialogUnits(font);
    // A look records only the control's own values, not the window font or palette it was applied
    // over. Forgetting the looks makes ShowLook apply them afresh to the controls below.
    looks_.clear();
  }
  // background_ starts empty, which differs from any number, so the first snapshot always sets the
  // palette.
  if (snapshot.background != background_) {
    background_ = snapshot.background;
    QPalette palette = QApplication::palette(this);
    if (const auto colour = ColourFrom(snapshot.background))
      palette.setColor(QPalette::Window, *colour);
    setPalette(palette);
    setAutoFillBackground(true);
    looks_.clear();
  }

  // Tabs are gathered first because a sheet takes its whole list at once, wherever its tabs stand
  // in the snapshot. The pointers lead into the snapshot and serve only during this call.
  std::map<int, std::vector<const rt::ControlSnapshot*>> tabs;
  for (const auto& control : snapshot.controls) {
    if (control.kind == rt::ControlKind::Tab) tabs[control.parent].push_back(&control);
  }
  for (const auto& control : snapshot.controls) {
    if (control.kind == rt::ControlKind::Tab) continue;
    auto it = controls_.find(control.field);
    if (it == controls_.end()) {
      ControlView* made = Make(control);
      if (made == nullptr) continue;
      // Sheets stand behind everything, the controls of their tabs included.
      if (control.kind == rt::ControlKind::Sheet) made->Widget()->lower();
      it = controls_.emplace(control.field, made).first;
    }
    ControlView& view = *it->second;
    QWidget& widget = *view.Widget();
    ShowLook(widget, control);
    if (auto* sheet = dynamic_cast<SheetControl*>(&view)) sheet->ShowTabs(tabs[control.field]);
    view.ShowState(control);
    // A preferred size lays the control's text out: only a default width or height asks for it.
    const bool sized =
        control.at.width != rt::kDefaultSize && control.at.height != rt::kDefaultSize;
    widget.setGeometry(units_.Pixels(control.at, sized ? QSize() : widget.sizeHint()));
  }

  // The owner of a prompt's mnemonic is the control defined after it, as on the old desktop.
  for (auto it = snapshot.controls.begin(); it != snapshot.controls.end(); ++it) {
    // This needs a pass of its own, since the owner comes after its prompt and may not have been
    // made when the prompt was. A tab as the next control gives nullptr, which clears the buddy.
    if (it->kind != rt::ControlKind::Prompt || std::next(it) == snapshot.controls.end()) continue;
    if (auto* label = dynamic_cast<QLabel*>(ControlWidget(it->field))) {
      label->setBuddy(ControlWidget(std::next(it)->field));
    }
  }

  // Stored before Arrange, which reads shown_; focus follows Arrange, because FocusField passes
  // over disabled widgets.
  const rt::SnapshotPtr previous = std::exchange(shown_, shown);
  Arrange();
  // Focus moves only when the snapshot's own value changes: if it said 5, the person moved to 7
  // and the next one says 5 again, 7 keeps the focus.
  if (!previous || previous->focus != snapshot.focus) FocusField(snapshot.focus);
  return ApplySize(snapshot.size);
}

void FormWidget::ShowLook(QWidget& widget, const rt::ControlSnapshot& control) {
  Look look{.name = ControlName(control),
            .description = ControlDescription(control),
            .help = control.help,
            .font = control.font,
            .foreground = control.foreground,
            .background = control.background};
  auto [it, fresh] = looks_.try_emplace(control.field, look);
  if (!fresh && it->second == look) return;
  it->second = std::move(look);
  widget.setObjectName(ObjectName(control.name));
  widget.setAccessibleName(it->second.name);
  widget.setAccessibleDescription(it->second.description);
  const QString help = FromCp1252(control.help);
  widget.setToolTip(help);
  widget.setStatusTip(help);
  const bool own_font = !(control.font == rt::FontDefinition{});
  // A control's font builds on the window's: 12 points with an empty face gives the window's face
  // at 12 points.
  widget.setFont(own_font ? FontFor(control.font, window_font_) : window_font_);
  ShowColours(widget, palette(), control);
}

QWidget* FormWidget::ControlWidget(int field) const {
  auto it = controls_.find(field);
  return it == controls_.end() ? nullptr : it->second->Widget();
}

// Climbs from the control through its parents; Qt cannot do this, as a tab's controls are children
// of the form, not of the sheet. For a control on tab 12 of sheet 10 it checks the control, then
// tab 12 and that it is the sheet's current one, then sheet 10, ending at parent 0.
bool FormWidget::Visible(const rt::ControlSnapshot& control) const {
  for (const rt::ControlSnapshot* at = &control; at != nullptr;) {
    if (at->hidden) return false;
    const rt::ControlSnapshot* parent = at->parent == 0 ? nullptr : shown_->Control(at->parent);
    if (at->kind == rt::ControlKind::Tab && parent != nullptr) {
      auto* sheet = dynamic_cast<SheetControl*>(ControlWidget(parent->field));
      if (sheet == nullptr || sheet->currentIndex() != sheet->TabIndex(at->field)) return false;
    }
    at = parent;
  }
  return true;
}

bool FormWidget::Enabled(const rt::ControlSnapshot& control) const {
  return !shown_->DisabledHereOrAbove(control);
}

void FormWidget::Arrange() {
  // A sheet calling back during the first Show finds no snapshot stored yet; Show arranges
  // everything itself at its end.
  if (!shown_) return;
  for (const auto& control : shown_->controls) {
    QWidget* widget = ControlWidget(control.field);
    if (widget == nullptr) continue;
    widget->setEnabled(Enabled(control));
    widget->setVisible(Visible(control));
  }
}

void FormWidget::FocusField(int field) {
  if (QWidget* widget = ControlWidget(field); widget != nullptr && widget->isEnabled()) {
    widget->setFocus(Qt::OtherFocusReason);
  }
}

bool FormWidget::ApplySize(rt::Size size) {
  if (!known_size_.ToApply(size)) return false;
  // Set before updateGeometry, which prompts a surrounding layout to ask for sizeHint again.
  size_hint_ = units_.Pixels(size);
  applying_ = true;
  resize(size_hint_);
  updateGeometry();
  applying_ = false;
  return true;
}

void FormWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The flag mutes resize events sent while ApplySize runs. Qt holds back those of a form not yet
  // visible until it shows, when the flag is down again, and known_size_ decides.
  if (applying_ || !shown_) return;
  const rt::Size size = units_.Units(event->size());
  if (!known_size_.ToReport(size)) return;
  if (hooks_.resized) hooks_.resized(size);
}

void FormWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Calling an empty std::function throws, so an unset hook is skipped.
  if (hooks_.painted) hooks_.painted();
}

}  // namespace qtdisplay
