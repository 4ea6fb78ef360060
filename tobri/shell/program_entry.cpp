#include "tobri/shell/program_entry.h"

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

#include "platform/classlib/error_status_class.h"
#include "platform/runtime/core/preparation.h"
#include "platform/runtime/core/termination.h"
#include "platform/runtime/core/trace.h"
#include "tobri/frame/frame.h"
#include "tobri/shell/command_line.h"
#include "tobri/shell/drag_setting.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

void InitialiseServices() {
  Errors().Init(classlib::ErrorStatusClass::ForThisThread());
  Translator().Init();
  Fuzzy().Init();
  Fuzzy().SetOption(1, 1);
  Fuzzy().SetOption(2, 0);
  Ini().Init("TOBRI.INI", 0, 0);
}

void EndIniRun() {
  rt::trace::Write("ini end-of-run");
  if (const rt::Status written = Ini().EndRun(); !written.Ok()) {
    rt::trace::Write("ini end-of-run failed:", written.Error());
  }
}

void KillServices() {
  Ini().Kill();
  Fuzzy().Kill();
  Translator().Kill();
}

// Runs one step of the fixed sequence. An exception it lets escape is told on standard error and in
// the trace and marks the run as failed; the steps after it still run.
class Steps {
 public:
  bool Run(const char* step, const std::function<void()>& body) {
    try {
      body();
      return true;
    } catch (const std::exception& error) {
      Failed(step, error.what());
    } catch (...) {
      Failed(step, "an unknown exception");
    }
    return false;
  }
  bool AnyFailed() const { return failed_; }

 private:
  void Failed(const char* step, const std::string& what) {
    failed_ = true;
    std::fprintf(stderr, "tobri: %s failed: %s\n", step, what.c_str());
    rt::trace::Write("error", step, what);
  }

  bool failed_ = false;
};

}  // namespace

int ProgramEntry(int argc, char** argv) { return RunProgram(argc, argv, &Frame); }

int RunProgram(int argc, char** argv, const std::function<void()>& frame) {
  KeepCommandLine(argc, argv);
  // The tree window opens once the login is valid; what its first opening would make is made
  // meanwhile.
  rt::StartPreparation(kProcedureStack, &PrepareTreeApp);
  DragSetting drag;
  rt::TerminationWatcher termination([&drag] { drag.Restore(); });
  Steps steps;
  const bool started = steps.Run("start-up", [&drag] {
    InitialiseServices();
    drag.SwitchOff();
    for (const Library& library : kLibraries) library.init(Errors(), Ini());
  });
  if (started) steps.Run("the frame", frame);
  steps.Run("the INI end-of-run", &EndIniRun);
  for (const Library& library : kLibraries) steps.Run("a library's kill", library.kill);
  steps.Run("the drag setting's restore", [&drag] { drag.Restore(); });
  steps.Run("the services' kill", &KillServices);
  rt::AwaitPreparation();
  const int code = steps.AnyFailed() ? 1 : 0;
  rt::trace::Write("exit", code);
  return code;
}

}  // namespace tobri
