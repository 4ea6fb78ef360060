#include "platform/runtime/core/program_main.h"
#include "platform/runtime/core/termination.h"
#include "tobri/shell/program_entry.h"
#include "tobri/shell/desktop_display.h"

int main(int argc, char** argv) {
  rt::BlockTerminationSignals();
  return rt::Main(argc, argv, &tobri::ProgramEntry, tobri::DesktopDisplay());
}
