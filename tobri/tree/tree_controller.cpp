#include "tobri/tree/tree_controller.h"

#include <cstdlib>

#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "tobri/access/procedure_check.h"
#include "tobri/access/security_keys.h"
#include "tobri/resources/tree_layout.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tree/launcher.h"
#include "tobri/tree/tree_controls.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

using classlib::Level;

// Runtime properties with a display meaning of their own.
constexpr int kAlternativeLayoutA = 0x7A48;
constexpr int kAlternativeLayoutB = 0x7A47;
constexpr int kListProperty = 0x7CFD;
// The icon numbers an expanded and a contracted node show while the event runs.
constexpr std::int32_t kExpandedIcon = 99;
constexpr std::int32_t kContractedIcon = 98;

}  // namespace

// The base class keeps a reference to data.rights_sum, not its value, so ProgramWindow::Run sees
// what Init stores there later.
TreeController::TreeController(rt::Window& window, TreeData& data, classlib::ToolbarClass& toolbar)
    : ProgramWindow(window, kTreeProcedure, toolbar, data.rights_sum),
      data_(data),
      catalogue_(data.rows, data.row_filter_flag, &window) {}

Level TreeController::Init() {
  const kev55::OpeningReads opening_reads;
  data_.previous_procedure = kev::PROCESO.Get();
  const Level level = BeginInit(kUserDefinedButton);
  if (level != Level::Benign) return level;
  if (!ProcedureCheck(kTreeProcedure)) return Level::Fatal;
  data_.rights_sum = RightsSum();
  Open(GetWindow(), nullptr);
  ShowAsTheSuiteAsks();
  BuildTree();
  GetWindow().Focus(kLocFind);
  data_.hide_tree_flag.Set(kev::OCULTAARBOL.View().substr(0, 1));
  GetWindow().SetProperty(kTreeList, kListProperty, 10);
  ApplyAccess(TreeControls(), data_.access);
  SetAlerts();
  AnnounceShowing();
  return Level::Benign;
}

void TreeController::ShowAsTheSuiteAsks() {
  rt::Window& window = GetWindow();
  if (rt::UpperCp1252(std::string(1, glo::BOTON.At(205))) == "S") {
    window.SetCaption("Sistema de Vestana");
    window.SetWindowProperty(kAlternativeLayoutA, 16);
    window.SetWindowProperty(kAlternativeLayoutB, 19);
  }
  window.SetTimer(0);
}

void TreeController::BuildTree() {
  // Set before the build, since AddOptionRow reads it for each option; only the first character of
  // the answer is kept.
  data_.row_filter_flag.Set(
      kev55::LEERSPR(std::string(kev::APLICACION.Raw()), std::string(kTreeProcedure)).substr(0, 1));
  data_.launch_parameters.Set(LaunchParameters());
  // The builders append, so rows left from an earlier build would appear twice.
  data_.rows.Free();
  catalogue_.BuildOptionTree();
  rt::trace::Write("tree rows", data_.rows.Count());
  catalogue_.ContractAll();
}

void TreeController::AnnounceShowing() {
  rt::Notify(kTreeShowing, kFrameThread, 0);
  SelectPreviousProcedure();
}

void TreeController::SelectPreviousProcedure() {
  if (data_.previous_procedure.IsBlank()) return;
  data_.rows.Buffer().PROCEDIMIENTO.Set(rt::UpperCp1252(data_.previous_procedure.Trimmed()));
  const std::size_t position = data_.rows.FetchBy(&QPRC::PROCEDIMIENTO);
  if (position == 0) return;
  ExpandAll();
  data_.rows.Fetch(position);
  GetWindow().Select(kTreeList, static_cast<int>(position));
}

void TreeController::ExpandAll() {
  for (std::size_t i = 1; i <= data_.rows.Count(); ++i) {
    data_.rows.Fetch(i);
    data_.rows.Buffer().LEVEL = std::abs(data_.rows.Buffer().LEVEL);
    data_.rows.Put(i);
  }
}

Level TreeController::Kill() {
  const Level level = ProgramWindow::Kill();
  // The rows are released only when the base class answers Benign; with any other level they stay
  // for the window.
  if (level == Level::Benign) data_.rows.Free();
  return level;
}

Level TreeController::TakeAccepted() {
  const Level level = WindowManager::TakeAccepted();
  rt::Window& window = GetWindow();
  switch (CurrentEvent().field) {
    case kUserDefinedButton:
      Update();
      rt::Start("Jorva:brwBAT", &jorva::brwBAT, kProcedureStack);
      Reset(false);
      break;
    case kExpandAllButton:
      Update();
      ExpandAll();
      data_.rows.Fetch(1);
      window.Display();
      break;
    case kContractAllButton:
      Update();
      catalogue_.ContractAll();
      break;
    case kTreeList:
      return LaunchSelectedRow() == Level::Notify ? Level::Notify : level;
    case kHideTreeButton:
      HideTree();
      break;
    case kOptionList:
      PickOption();
      break;
    case kLocFind:
      FindOption();
      break;
    default:
      break;
  }
  return level;
}

void TreeController::HideTree() {
  Update();
  GetWindow().HideWindow(true);
  rt::Notify(kTreeHidden, kFrameThread, data_.launched_thread);
}

Level TreeController::LaunchSelectedRow() {
  const int position = GetWindow().Selected(kTreeList);
  if (position < 1 || !data_.rows.Fetch(static_cast<std::size_t>(position))) return Level::Notify;
  LaunchOption(data_, GetWindow());
  GetWindow().Select(kTreeList, position);
  return Level::Benign;
}

Level TreeController::TakeFieldEvent() {
  const Level level = WindowManager::TakeFieldEvent();
  const rt::Event& event = CurrentEvent();
  const bool expanded_or_contracted =
      event.code == rt::event::Expanded || event.code == rt::event::Contracted;
  if (event.field == kTreeList && expanded_or_contracted) {
    data_.rows.Buffer().ICONO = event.code == rt::event::Expanded ? kExpandedIcon : kContractedIcon;
    GetWindow().Display();
  }
  return level;
}

Level TreeController::TakeNewSelection() {
  const Level level = WindowManager::TakeNewSelection();
  if (CurrentEvent().field == kTreeList) {
    const int position = GetWindow().Selected(kTreeList);
    if (position >= 1 && data_.rows.Fetch(static_cast<std::size_t>(position))) {
      data_.loc_find.Set(data_.rows.Buffer().TEXTO.Trimmed());
    }
    GetWindow().Display();
  }
  return level;
}

Level TreeController::TakeWindowEvent() {
  rt::Window& window = GetWindow();
  // The tree window's close box hides it as its hide button does, so that "&Restaurar Arbol" can
  // bring it back; a group that may not use that button keeps the tree where it is.
  if (CurrentEvent().code == rt::event::CloseWindow) {
    if (window.ControlUsable(kHideTreeButton)) HideTree();
    return Level::Benign;
  }
  if (CurrentEvent().code == rt::event::Sized) {
    const rt::Size size = window.GetSize();
    rt::Rect list = window.Position(kTreeList);
    list.width = size.width - 9;
    list.height = TreeListHeight(size.height, list.y, kResizedListMargin);
    window.SetPosition(kTreeList, list);
  }
  const Level level = WindowManager::TakeWindowEvent();
  if (CurrentEvent().code == rt::event::AlertKey) {
    return TakeSecurityKey(CurrentEvent().key_code, kTreeProcedure, data_.access, level);
  }
  if (CurrentEvent().code == kShowTreeEvent) {
    window.HideWindow(false);
    window.Display();
  }
  return level;
}

}  // namespace tobri
