/*
 * Holds the opening, access and closing steps that a program window adds to WindowManager. A
 * derived Init calls BeginInit first and goes on only when it returns Benign, then calls
 * ApplyAccess for its listed controls. The procedure name given to the error handler in BeginInit
 * is reset by Kill once the base class has closed.
 */
#include "tobri/windows/program_window.h"

#include "tobri/access/security_keys.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"

namespace tobri {

using classlib::Level;
using classlib::Request;

ProgramWindow::ProgramWindow(rt::Window& window, std::string_view procedure,
                             classlib::ToolbarClass& toolbar, const std::uint8_t& rights_sum)
    : WindowManager(window), procedure_(procedure), toolbar_(toolbar), rights_sum_(rights_sum) {}

Level ProgramWindow::BeginInit(int first_field) {
  tobri::Errors().SetProcedureName(procedure_);
  SetRequest(static_cast<Request>(GLOBALREQUEST));
  const Level level = WindowManager::Init();
  if (level != Level::Benign) return level;
  SetFirstField(first_field);
  SetVcrRequest(VCRREQUEST);
  SetErrors(tobri::Errors());
  AddItem(toolbar_);
  // Zeroed only after SetRequest has taken the request above; when the base Init does not answer
  // Benign, both globals stay untouched.
  GLOBALREQUEST = 0;
  GLOBALRESPONSE = 0;
  AddItem(Translator());
  return level;
}

void ProgramWindow::ApplyAccess(std::span<const ListedControl> controls, AccessData& access) {
  rt::Window& window = GetWindow();
  AlertDefinitionKey(window);
  ApplyControlAccess(window, procedure_, GetRequest(), controls, access);
  AlertRecordKey(window);
}

Level ProgramWindow::Kill() {
  const Level level = WindowManager::Kill();
  if (level != Level::Benign) return level;
  tobri::Errors().SetProcedureName();
  return Level::Benign;
}

Level ProgramWindow::Run(int number, Request request) {
  // With no rights at all, whatever was requested becomes a view.
  if (rights_sum_ == 0) request = Request::View;
  return WindowManager::Run(number, request);
}

}  // namespace tobri
