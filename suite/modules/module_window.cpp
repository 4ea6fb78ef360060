#include "suite/modules/module_window.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/classlib/window_manager.h"
#include "platform/runtime/window/window.h"
#include "suite/modules/module_window_fields.h"
#include "suite/modules/procedure_name_scope.h"

namespace modules {
namespace {

using classlib::Level;
using rt::ControlKind;

rt::WindowDefinition Definition(const ModuleWindowText& text) {
  rt::WindowDefinition window;
  window.label = std::string(text.procedure);
  window.kind = rt::WindowKind::MdiChild;
  window.caption = std::string(text.caption);
  window.size = {220, 58};
  window.font = {"MS Sans Serif", 8, 400};
  window.controls.push_back({.field = kProcedurePrompt,
                             .name = "?Procedimiento",
                             .kind = ControlKind::Prompt,
                             .at = {8, 8, 204, 10},
                             .text = "Procedimiento " + std::string(text.procedure)});
  if (!text.caller.empty()) {
    window.controls.push_back({.field = kCallerPrompt,
                               .name = "?Llamador",
                               .kind = ControlKind::Prompt,
                               .at = {8, 20, 204, 10},
                               .text = "Llamado por " + std::string(text.caller)});
  }
  window.controls.push_back({.field = kCloseButton,
                             .name = "?Cerrar",
                             .kind = ControlKind::Button,
                             .at = {166, 38, 46, 14},
                             .text = "&Cerrar"});
  return window;
}

class ClosableController final : public classlib::WindowManager {
 public:
  ClosableController(rt::Window& window, int close_button)
      : WindowManager(window), close_button_(close_button) {}

  Level Init() override {
    const Level level = WindowManager::Init();
    // Any level but Benign goes back to the caller before the window is opened.
    if (level != Level::Benign) return level;
    SetFirstField(close_button_);
    Open();
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    // The base handles the accepted field first, and its level is returned unchanged; the response
    // is what ends the window.
    if (CurrentEvent().field == close_button_) SetResponse(classlib::Response::Completed);
    return level;
  }

 private:
  int close_button_;
};

// On the heap, together: a window and its controller hold more than a small stack should carry.
struct ClosableWindow {
  ClosableWindow(rt::WindowDefinition definition, std::string_view procedure, int close_button,
                 classlib::ErrorClass* errors)
      : window(std::move(definition), std::string(procedure)), controller(window, close_button) {
    // SetErrors takes a reference, so a null manager must stop here.
    if (errors != nullptr) controller.SetErrors(*errors);
  }

  // Declared before the controller, which refers to it: built first and destroyed last.
  rt::Window window;
  ClosableController controller;
};

}  // namespace

void ShowModuleWindow(const ModuleWindowText& text, classlib::ErrorClass* errors) {
  RunClosableWindow(Definition(text), text.procedure, kCloseButton, errors);
}

void RunClosableWindow(rt::WindowDefinition definition, std::string_view procedure,
                       int close_button, classlib::ErrorClass* errors) {
  const ProcedureNameScope name(errors, procedure);
  const auto closable =
      std::make_unique<ClosableWindow>(std::move(definition), procedure, close_button, errors);
  closable->controller.Run();
}

}  // namespace modules
