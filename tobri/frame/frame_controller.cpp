/*
 * Opens the application frame once the login is accepted, starts the tree on a thread of its own
 * and then answers the frame's events. FrameData carries the state between these steps: the
 * login's values, the tree's thread number and the last notification. The frame reaches the tree
 * by posting kShowTreeEvent to that thread, and notifications of kTreeShowing and kTreeHidden
 * switch the menu entry that restores the tree.
 */
#include "tobri/frame/frame_controller.h"

#include "platform/runtime/core/trace.h"
#include "tobri/access/procedure_check.h"
#include "tobri/access/security_keys.h"
#include "tobri/frame/frame_controls.h"
#include "tobri/frame/login.h"
#include "tobri/resources/frame_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

using classlib::Level;

}  // namespace

void FrameResizer::Init() {
  WindowResizeClass::Init(0, 0, 0);
  SetParentDefaults();
}

FrameController::FrameController(rt::Window& window, FrameData& data,
                                 classlib::ToolbarClass& toolbar, FrameResizer& resizer)
    : ProgramWindow(window, kFrameProcedure, toolbar, data.rights_sum),
      data_(data),
      resizer_(resizer) {}

Level FrameController::Init() {
  // A named local, so it lives until Init returns, on the early returns too.
  const kev55::OpeningReads opening_reads;
  const Level level = BeginInit(1);
  if (level != Level::Benign) return level;
  // Leaving here means that no window is opened and no tree thread is started.
  if (!LogIn()) return Level::Fatal;
  // Has to follow LogIn, whose login and procedure check leave the rights that RightsSum adds up.
  KeepLoginValues();
  Open(GetWindow(), nullptr);
  ShowLoginValues();
  ApplyAccess(FrameControls(), data_.access);
  AddResizer();
  StartTree();
  return level;
}

void FrameController::KeepLoginValues() {
  data_.rights_sum = RightsSum();
  data_.timer_period = kev::TIMER;
  data_.title_style.Set(kev::TEXTFRAME.View());
  data_.wallpaper_switch = kev::FONDO;
}

void FrameController::ShowLoginValues() {
  rt::Window& window = GetWindow();
  window.SetTimer(data_.timer_period);
  const std::string title = FrameTitle(data_.title_style.Raw());
  window.SetCaption(title);
  rt::trace::Write("title", title);
  // Any value but 0 keeps the wallpaper named in the window's definition.
  if (data_.wallpaper_switch == 0) window.SetWallpaper("");
}

void FrameController::AddResizer() {
  resizer_.Init();
  AddItem(resizer_);
  SetAlerts();
}

void FrameController::StartTree() {
  data_.tree_thread = rt::Start(kTreeProcedure, &TreeApp, kProcedureStack);
}

Level FrameController::TakeAccepted() {
  switch (CurrentEvent().field) {
    case kArchivoRestaurarArbol:
      rt::Post(kShowTreeEvent, 0, data_.tree_thread);
      // Disables the entry at once instead of waiting for the kTreeShowing notification, so it
      // cannot be chosen again meanwhile.
      SetTreeShowing(true);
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
      // The one case that may replace the base class's level; the others return it unchanged.
      return TakeSecurityKey(CurrentEvent().key_code, kFrameProcedure, data_.access, level);
    case rt::event::Notify:
      TakeNotification();
      break;
    case rt::event::Timer:
      if (rt::SystemProperty(rt::system_property::ThreadActive) == 1) {
        // Unlike the menu entry's path, this leaves the entry's state to the notifications.
        rt::Post(kShowTreeEvent, 0, data_.tree_thread);
      }
      break;
    default:
      break;
  }
  return level;
}

void FrameController::TakeNotification() {
  if (!rt::Notification(data_.notification_code, data_.notifying_thread,
                        data_.notification_parameter)) {
    return;
  }
  // Codes other than these two change nothing.
  if (data_.notification_code == kTreeShowing) SetTreeShowing(true);
  if (data_.notification_code == kTreeHidden) SetTreeShowing(false);
}

void FrameController::SetTreeShowing(bool showing) {
  GetWindow().SetDisabled(kArchivoRestaurarArbol, showing);
}

}  // namespace tobri
