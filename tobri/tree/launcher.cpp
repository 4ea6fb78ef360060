/*
 * Turns the option row in the tree's record buffer into a running module procedure or sibling
 * program. LaunchOption normalises the row's group and procedure with Key, looks them up in
 * kLaunchTable and hands the matching action to StartProcedure or RunProgram. The first yields a
 * thread number, which decides whether the tree may be hidden; the second passes on the login text
 * that LaunchParameters joined when the tree was built. The caller must have fetched the wanted
 * row into the buffer before.
 */
#include "tobri/tree/launcher.h"

#include <span>
#include <string_view>

#include "platform/runtime/core/run_command.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

// An action with a program runs that program. Otherwise start_with_caller is preferred to start,
// so one of the two has to be set.
struct LaunchAction {
  std::string_view procedure{};
  // A module procedure to start, with or without the caller's name...
  void (*start)() = nullptr;
  void (*start_with_caller)(std::string_view) = nullptr;
  // ...or a sibling program to run.
  std::string_view program{};
  // The position of the suite's flag string set to "S" first; 0 for none.
  std::size_t flag_position = 0;
};

struct LaunchGroup {
  std::string_view group;
  std::span<const LaunchAction> actions;
};

constexpr LaunchAction kConsultas[] = {{.procedure = "Pilk:SlcEMP", .start = &pilk::SlcEMP}};
constexpr LaunchAction kPrestamos[] = {
    {.procedure = "Navro:TreeApp", .program = "DRAV.exe", .flag_position = 7}};
constexpr LaunchAction kAdministracion[] = {{.procedure = "Jorva:BrwARH", .start = &jorva::BrwARH},
                                            {.procedure = "Adm070", .start = &jorva::Adm070},
                                            {.procedure = "Adm010", .start = &jorva::Adm010}};
constexpr LaunchAction kVariables[] = {{.procedure = "Jorva:BrwVSV", .start = &jorva::BrwVSV}};
constexpr LaunchAction kAuxilios[] = {
    {.procedure = "Bosam:TreeApp", .program = "PEKO.exe", .flag_position = 22}};
constexpr LaunchAction kCronogramas[] = {
    {.procedure = "Gortm:TreeApp", .start = &gortm::TreeApp, .flag_position = 91}};
constexpr LaunchAction kCapacitacion[] = {
    {.procedure = "Feni:TreeApp", .program = "ZU.exe", .flag_position = 4}};
constexpr LaunchAction kAyuda[] = {{.procedure = "Wem:BrwTHY", .start_with_caller = &wem::BrwTHY},
                                   {.procedure = "Wem:TreeAyuda", .start_with_caller = &wem::TreeAyuda}};

// In the order of comparison.
constexpr LaunchGroup kLaunchTable[] = {
    {"Consultas", kConsultas},     {"Prestamos", kPrestamos},     {"Administracion", kAdministracion},
    {"Jorva:BrwVSV", kVariables},  {"Auxilios", kAuxilios},       {"Cronogramas", kCronogramas},
    {"Capacitacion", kCapacitacion}, {"Ayuda", kAyuda},
};

// Both sides of each comparison pass through here, so case and trimmed blanks make no difference:
// "Jorva:BrwVSV" in the table meets "JORVA:BRWVSV" in a row.
std::string Key(std::string_view text) { return rt::UpperCp1252(rt::TrimBlanks(text)); }

rt::ThreadNumber StartProcedure(const LaunchAction& action) {
  if (action.flag_position != 0) glo::BOTON.SetAt(action.flag_position, 'S');
  rt::trace::Write("launch", action.procedure);
  if (action.start_with_caller != nullptr) {
    return rt::Start(action.procedure, action.start_with_caller, kProcedureStack, kHelpCaller);
  }
  return rt::Start(action.procedure, action.start, kProcedureStack);
}

void RunProgram(const LaunchAction& action, const TreeData& data) {
  // Unlike StartProcedure, this does not test for position 0, so an action with a program needs a
  // flag position of its own.
  glo::BOTON.SetAt(action.flag_position, 'S');
  rt::FixedText<255> program_name;
  program_name.Set(action.program);
  std::string command_line(program_name.Trimmed());
  command_line += ' ';
  // Gives, for example, "PEKO.exe", a blank and the comma-joined login as it stood at BuildTree; a
  // login changed afterwards is not picked up here.
  command_line += data.launch_parameters.Trimmed();
  LaunchCommand().Set(command_line);
  rt::trace::Write("launch", program_name.Trimmed());
  rt::RunCommand(LaunchCommand().Trimmed());
}

}  // namespace

std::string LaunchParameters() {
  std::string parameters(glo::USUARIO.View());
  parameters += ',';
  parameters += glo::PASSWORD.View();
  parameters += ',';
  parameters += kev::PASO.Raw();
  parameters += ',';
  parameters += glo::GRUPO.View();
  parameters += ',';
  parameters += glo::COMPANIA.View();
  return parameters;
}

void LaunchOption(TreeData& data, rt::Window& window) {
  const QPRC& row = data.rows.Buffer();
  const std::string group = Key(row.MODULO.Raw());
  const std::string procedure = Key(row.PROCEDIMIENTO.Raw());
  for (const LaunchGroup& entry : kLaunchTable) {
    if (Key(entry.group) != group) continue;
    // Cleared as soon as the group is known, so a program, or a row such as the separator whose
    // procedure has no action, leaves 0 and the tree stays visible. A row of an unknown group
    // keeps the earlier thread number, which HideTree still sends.
    data.launched_thread = 0;
    for (const LaunchAction& action : entry.actions) {
      if (Key(action.procedure) != procedure) continue;
      if (action.program.empty()) {
        data.launched_thread = StartProcedure(action);
      } else {
        RunProgram(action, data);
      }
      break;
    }
    if (data.launched_thread != 0 && data.hide_tree_flag == "1") {
      window.HideWindow(true);
      rt::Notify(kTreeHidden, kFrameThread, data.launched_thread);
    }
    return;
  }
}

}  // namespace tobri
