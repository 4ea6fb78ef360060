#include "tobri/frame/frame_controller.h"

#include "platform/runtime/core/trace.h"
#include "tobri/access/control_access.h"
#include "tobri/access/procedure_check.h"
#include "tobri/access/security_keys.h"
#include "tobri/frame/frame_controls.h"
#include "tobri/frame/login.h"
#include "tobri/resources/frame_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tree/tree_app.h"

namespace tobri {
namespace {

using classlib::Level;
using classlib::Request;

constexpr std::string_view kFrameProcedure = "Tobri:Frame";
constexpr std::size_t kProcedureStack = 25000;
constexpr int kShowTree = 99999;
constexpr std::string_view kHelpCaller = "Qolin:TreeApp";

}  // namespace

void FrameResizer::Init() {
  WindowResizeClass::Init(0, 0, 0);
  SetParentDefaults();
}

FrameController::FrameController(rt::Window& window, FrameData& data, classlib::ToolbarClass& toolbar,
                                 FrameResizer& resizer)
    : WindowManager(window), data_(data), toolbar_(toolbar), resizer_(resizer) {}

Level FrameController::Init() {
  const kev55::OpeningReads opening_reads;
  tobri::Errors().SetProcedureName(kFrameProcedure);
  SetRequest(static_cast<Request>(GLOBALREQUEST));
  const Level level = WindowManager::Init();
  if (level != Level::Benign) return level;
  SetFirstField(1);
  SetVcrRequest(VCRREQUEST);
  SetErrors(tobri::Errors());
  AddItem(toolbar_);
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  AddItem(Translator());

  if (!LogIn()) return Level::Fatal;
  data_.rights_sum = RightsSum();
  data_.timer_period = kev::TIMER;
  data_.title_style.Set(kev::TEXTFRAME.View());
  data_.wallpaper_switch = kev::FONDO;

  Open(GetWindow(), nullptr);
  rt::Window& window = GetWindow();
  window.SetTimer(data_.timer_period);
  const std::string title = FrameTitle(data_.title_style.Raw());
  window.SetCaption(title);
  rt::trace::Write("title", title);
  AlertDefinitionKey(window);
  if (data_.wallpaper_switch == 0) window.SetWallpaper("");
  ApplyControlAccess(window, kFrameProcedure, GetRequest(), kFrameControls, data_.access);
  AlertRecordKey(window);

  resizer_.Init();
  AddItem(resizer_);
  SetAlerts();
  data_.tree_thread = rt::Start("Tobri:TreeApp", &TreeApp, kTreeAppStack);
  return level;
}

Level FrameController::Kill() {
  const Level level = WindowManager::Kill();
  if (level != Level::Benign) return level;
  tobri::Errors().SetProcedureName();
  return Level::Benign;
}

Level FrameController::Run(int number, Request request) {
  if (data_.rights_sum == 0) request = Request::View;
  return WindowManager::Run(number, request);
}

Level FrameController::TakeAccepted() {
  rt::Window& window = GetWindow();
  switch (CurrentEvent().field) {
    case kArchivoRestaurarArbol:
      rt::Post(kShowTree, 0, data_.tree_thread);
      window.SetDisabled(kArchivoRestaurarArbol, true);
      break;
    case kHelpindex:
      rt::Start("Wem:BrwTHY", &wem::BrwTHY, kProcedureStack, kHelpCaller);
      break;
    case kHelpSearch:
      rt::Start("Wem:TreeAyuda", &wem::TreeAyuda, kProcedureStack, kHelpCaller);
      break;
    default:
      break;
  }
  return WindowManager::TakeAccepted();
}

Level FrameController::TakeWindowEvent() {
  const Level level = WindowManager::TakeWindowEvent();
  switch (CurrentEvent().code) {
    case rt::event::AlertKey:
      return TakeSecurityKey(CurrentEvent().key_code, kFrameProcedure, data_.access, level);
    case rt::event::Notify:
      TakeNotification();
      break;
    case rt::event::Timer:
      if (rt::SystemProperty(rt::system_property::ThreadActive) == 1) {
        rt::Post(kShowTree, 0, data_.tree_thread);
      }
      break;
    default:
      break;
  }
  return level;
}

void FrameController::TakeNotification() {
  if (!rt::Notification(data_.notification_code, data_.notifying_thread, data_.notification_parameter)) {
    return;
  }
  if (data_.notification_code == 1) GetWindow().SetDisabled(kArchivoRestaurarArbol, true);
  if (data_.notification_code == 2) GetWindow().SetDisabled(kArchivoRestaurarArbol, false);
}

}  // namespace tobri
