#include "platform/runtime/core/program_main.h"
#include "platform/runtime/core/termination.h"
#include "tobri/shell/command_line.h"
#include "tobri/shell/desktop_display.h"
#include "tobri/shell/program_entry.h"

int main(int argc, char** argv) {
  // Before anything else, so that the process list never shows the password.
  tobri::KeepCommandLine(argc, argv);
  rt::BlockTerminationSignals();
  return rt::Main(argc, argv, &tobri::ProgramEntry, tobri::DesktopDisplay());
}
