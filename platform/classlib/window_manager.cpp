/*
 * Drives one window through its life: Run() calls Init(), lets Ask() feed events to TakeEvent(),
 * and finishes with Kill(). Init() here opens nothing, so a derived Init() has to call Open().
 * Levels steer the flow: one other than Benign ends the handling of the current event, and Fatal
 * also ends the loop. The window, components and translator are not owned and must outlive their
 * use here.
 */
#include "platform/classlib/window_manager.h"

#include <utility>

#include "platform/classlib/error_class.h"
#include "platform/classlib/translator_class.h"
#include "platform/classlib/window_component.h"

namespace classlib {

WindowManager::WindowManager(rt::Window& window) : window_(window) {}

WindowManager::~WindowManager() = default;

void WindowManager::AddItem(WindowComponent& component) { components_.push_back(&component); }

void WindowManager::AddItem(TranslatorClass& translator) { translator_ = &translator; }

// A second procedure under the same number replaces the first.
void WindowManager::AddUpdateProcedure(int number, std::function<Level(Request)> procedure) {
  update_procedures_[number] = std::move(procedure);
}

Level WindowManager::Ask() {
  for (;;) {
    // The code is copied before the dispatch, so the CloseDown test below does not depend on which
    // event is current after the handlers have run.
    const int code = window_.NextEvent().code;
    const Level level = TakeEvent();
    // CloseDown ends the loop whatever level comes back. CloseWindow ends it only through Fatal,
    // so a component or an override can keep the window open.
    if (level == Level::Fatal || code == rt::event::CloseDown) break;
    window_.Display();
  }
  return Level::Benign;
}

Level WindowManager::Init() {
  response_ = Response::Cancelled;
  killed_ = false;
  return Level::Benign;
}

Level WindowManager::Kill() {
  // Run() calls Kill() even if a handler already did; the second call then leaves the components
  // and the window alone.
  if (killed_) return Level::Notify;
  killed_ = true;
  for (WindowComponent* component : components_) component->Kill();
  window_.Close();
  return Level::Benign;
}

Level WindowManager::Open() { return Open(window_, nullptr); }

Level WindowManager::Open(rt::Window& window, rt::Window*) {
  // Texts are translated only here, so a translator added after Open() has no effect on them.
  if (translator_ != nullptr) {
    window.Translate([this](std::string_view text) { return translator_->TranslateString(text); });
  }
  window.Open();
  if (first_field_ != 0) window.Focus(first_field_);
  // Components are told after the window has opened, so they can read its actual state, as the
  // resizer does with the size.
  for (WindowComponent* component : components_) component->Opened(window);
  return Level::Benign;
}

void WindowManager::PrimeFields() {}

void WindowManager::PrimeUpdate() { Update(); }

void WindowManager::Reset(bool force) {
  if (force) window_.Discard();
  window_.Display();
}

void WindowManager::RestoreField(int field) {
  window_.Discard(field);
  window_.Display();
}

Response WindowManager::Run() {
  if (Init() == Level::Benign) Ask();
  Kill();
  return response_;
}

Level WindowManager::Run(int number, Request request) {
  auto it = update_procedures_.find(number);
  // With operator[] an unknown number would insert an empty function, and calling that throws.
  if (it == update_procedures_.end()) return Level::Notify;
  return it->second(request);
}

void WindowManager::SetAlerts() {
  for (WindowComponent* component : components_) component->SetAlerts(window_);
}

void WindowManager::SetResponse(Response response) {
  response_ = response;
  // The loop ends when this event reaches TakeCloseEvent(), which keeps the response set here and
  // answers Fatal.
  window_.Post(rt::event::CloseWindow);
}

Level WindowManager::TakeAccepted() { return Level::Benign; }

Level WindowManager::TakeCompleted() {
  SetResponse(Response::Completed);
  return Level::Benign;
}

Level WindowManager::TakeCloseEvent() {
  if (response_ == Response::None) response_ = Response::Cancelled;
  return Level::Fatal;
}

Level WindowManager::TakeEvent() {
  const rt::Event& event = window_.CurrentEvent();
  // Components are asked in the order they were added; the first level other than Benign keeps the
  // event from the later ones and from the controller.
  for (WindowComponent* component : components_) {
    const Level level = component->TakeEvent(event, window_);
    if (level != Level::Benign) return level;
  }
  if (event.IsWindowEvent()) return TakeWindowEvent();
  Level level = Level::Benign;
  switch (event.code) {
    case rt::event::Accepted:
      level = TakeAccepted();
      break;
    case rt::event::NewSelection:
      level = TakeNewSelection();
      break;
    case rt::event::Selected:
      level = TakeSelected();
      break;
    case rt::event::Rejected:
      level = TakeRejected();
      break;
    default:
      break;
  }
  // TakeFieldEvent() runs only after a Benign answer; codes without a case above go straight to
  // it.
  if (level != Level::Benign) return level;
  return TakeFieldEvent();
}

Level WindowManager::TakeFieldEvent() { return Level::Benign; }

Level WindowManager::TakeNewSelection() { return Level::Benign; }

Level WindowManager::TakeNotify() { return Level::Benign; }

Level WindowManager::TakeRejected() { return Level::Benign; }

Level WindowManager::TakeSelected() { return Level::Benign; }

Level WindowManager::TakeWindowEvent() {
  switch (window_.CurrentEvent().code) {
    case rt::event::CloseWindow:
    case rt::event::CloseDown:
      return TakeCloseEvent();
    case rt::event::Notify:
      return TakeNotify();
    default:
      return Level::Benign;
  }
}

void WindowManager::Update() { window_.Update(); }

void WindowManager::TakeDisableButton() {}

Level WindowManager::InsertAction() { return Level::Benign; }
Level WindowManager::ChangeAction() { return Level::Benign; }
Level WindowManager::DeleteAction() { return Level::Benign; }
Level WindowManager::SaveOnChangeAction() { return Level::Benign; }
Level WindowManager::SaveOnInsertAction() { return Level::Benign; }

}  // namespace classlib
