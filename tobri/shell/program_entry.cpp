#include "tobri/shell/program_entry.h"

#include "platform/classlib/error_status_class.h"
#include "platform/runtime/core/termination.h"
#include "platform/runtime/core/trace.h"
#include "platform/winapi/system_parameters.h"
#include "tobri/frame/frame.h"
#include "tobri/shell/command_line.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"

namespace tobri {
namespace {

// The state of the desktop's drag-full-windows setting when the program started (1 = on).
int saved_drag_setting = 0;
// Passed where the call wants a pointer it does not read.
int zero = 0;

void InitialiseServices() {
  Errors().Init(classlib::ErrorStatusClass::ForThisThread());
  Translator().Init();
  Fuzzy().Init();
  Fuzzy().SetOption(1, 1);
  Fuzzy().SetOption(2, 0);
  Ini().Init("TOBRI.INI", 0, 0);
}

void SwitchDragSettingOff() {
  SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &saved_drag_setting, 0);
  if (saved_drag_setting == 1) {
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 0, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
}

void RestoreDragSetting() {
  if (saved_drag_setting == 1) {
    SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, 1, &zero, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
  }
}

}  // namespace

int ProgramEntry(int argc, char** argv) {
  KeepCommandLine(argc, argv);
  rt::TerminationWatcher termination;
  InitialiseServices();
  SwitchDragSettingOff();
  for (const Library& library : kLibraries) library.init(Errors(), Ini());

  Frame();

  rt::trace::Write("ini end-of-run");
  Ini().EndRun();
  for (const Library& library : kLibraries) library.kill();
  RestoreDragSetting();
  Ini().Kill();
  Fuzzy().Kill();
  Translator().Kill();
  rt::trace::Write("exit", 0);
  return 0;
}

}  // namespace tobri
