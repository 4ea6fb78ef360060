/*
 * Starts a program through RunWithoutWaiting, reduces the result to a bool and leaves the error
 * text in the trace.
 */
#include "platform/runtime/core/run_command.h"

#include "platform/runtime/core/trace.h"
#include "platform/runtime/spawn/run_without_waiting.h"

namespace rt {

bool RunCommand(std::string_view command_line) {
  const auto blank = command_line.find_first_not_of(' ');
  const auto rest =
      blank == std::string_view::npos ? std::string_view{} : command_line.substr(blank);
  // Only the program's name is traced, never its arguments.
  trace::Write("run", rest.substr(0, rest.find(' ')));
  const Result<StartedProgram> started = RunWithoutWaiting(command_line);
  if (!started.Ok()) trace::Write("run failed", started.Error());
  return started.Ok();
}

}  // namespace rt
