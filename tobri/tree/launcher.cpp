/*
 * Turns the option row in the buffer into a running procedure or sibling program. The row's group
 * and procedure name are looked up in kTreeOptions; an option without a program starts on a thread
 * of its own, the others run through a command line. Only a started thread leaves a number in
 * launched_thread, and that number decides whether the tree may be hidden and the frame told.
 */
#include "tobri/tree/launcher.h"

#include <string_view>

#include "platform/runtime/core/run_command.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tree/tree_options.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

// Makes names comparable whatever their case or padding, as the rows hold procedure names in upper
// case.
std::string Key(std::string_view text) { return rt::UpperCp1252(rt::TrimBlanks(text)); }

rt::ThreadNumber StartProcedure(const TreeOption& option) {
  const OptionLaunch& launch = option.launch;
  // Position 0 means that the option has no flag. The flag is set before the start so that the new
  // procedure can find it.
  if (launch.flag_position != 0) glo::BOTON.SetAt(launch.flag_position, 'S');
  rt::trace::Write("launch", option.procedure);
  if (launch.start_with_caller != nullptr) {
    return rt::Start(option.procedure, launch.start_with_caller, kProcedureStack, kHelpCaller);
  }
  return rt::Start(option.procedure, launch.start, kProcedureStack);
}

void RunProgram(const OptionLaunch& launch, const TreeData& data) {
  glo::BOTON.SetAt(launch.flag_position, 'S');
  rt::FixedText<255> program_name;
  program_name.Set(launch.program);
  std::string command_line(program_name.Trimmed());
  command_line += ' ';
  command_line += data.launch_parameters.Trimmed();
  LaunchCommand().Set(command_line);
  rt::trace::Write("launch", program_name.Trimmed());
  rt::RunCommand(LaunchCommand().Trimmed());
}

// The option of the launch group that launches the procedure (a key), in the order of the rows;
// null when the group has none.
const TreeOption* OptionToLaunch(std::string_view group, const std::string& procedure) {
  for (const TreeOption& option : kTreeOptions) {
    // Headings and separators launch nothing, so they never match.
    if (option.group != group || !option.launch.Launches()) continue;
    if (Key(option.procedure) == procedure) return &option;
  }
  return nullptr;
}

}  // namespace

std::string LaunchParameters() {
  // The commas are added even around empty fields, so each value keeps its place.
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
  for (const std::string_view launch_group : kLaunchGroups) {
    if (Key(launch_group) != group) continue;
    // Cleared so that an earlier launch is not taken for this one; it stays 0 after a sibling
    // program, which therefore never hides the tree.
    data.launched_thread = 0;
    if (const TreeOption* option = OptionToLaunch(launch_group, procedure); option != nullptr) {
      if (option->launch.program.empty()) {
        data.launched_thread = StartProcedure(*option);
      } else {
        RunProgram(option->launch, data);
      }
    }
    if (data.launched_thread != 0 && data.hide_tree_flag == "1") {
      window.HideWindow(true);
      rt::Notify(kTreeHidden, kFrameThread, data.launched_thread);
    }
    return;
  }
}

}  // namespace tobri
