#include "suite/modules/module_window.h"

#include <memory>
#include <string>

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
  window.controls.push_back({.field = kProcedurePrompt, .name = "?Procedimiento", .kind = ControlKind::Prompt,
                             .at = {8, 8, 204, 10}, .text = "Procedimiento " + std::string(text.procedure)});
  if (!text.caller.empty()) {
    window.controls.push_back({.field = kCallerPrompt, .name = "?Llamador", .kind = ControlKind::Prompt,
                               .at = {8, 20, 204, 10}, .text = "Llamado por " + std::string(text.caller)});
  }
  window.controls.push_back({.field = kCloseButton, .name = "?Cerrar", .kind = ControlKind::Button,
                             .at = {166, 38, 46, 14}, .text = "&Cerrar"});
  return window;
}

class ModuleController final : public classlib::WindowManager {
 public:
  using WindowManager::WindowManager;

  Level Init() override {
    const Level level = WindowManager::Init();
    if (level != Level::Benign) return level;
    SetFirstField(kCloseButton);
    Open();
    return Level::Benign;
  }

  Level TakeAccepted() override {
    const Level level = WindowManager::TakeAccepted();
    if (CurrentEvent().field == kCloseButton) SetResponse(classlib::Response::Completed);
    return level;
  }
};

// On the heap, together: a window and its controller hold more than a small stack should carry.
struct ModuleWindow {
  ModuleWindow(const ModuleWindowText& text, classlib::ErrorClass* errors)
      : window(Definition(text), std::string(text.procedure)), controller(window) {
    if (errors != nullptr) controller.SetErrors(*errors);
  }

  rt::Window window;
  ModuleController controller;
};

}  // namespace

void ShowModuleWindow(const ModuleWindowText& text, classlib::ErrorClass* errors) {
  const ProcedureNameScope name(errors, text.procedure);
  const auto module_window = std::make_unique<ModuleWindow>(text, errors);
  module_window->controller.Run();
}

}  // namespace modules
