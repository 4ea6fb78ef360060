// Every module procedure, started as the menu starts it: on a thread of 25000 bytes, with the
// caller's name where it takes one. Its window opens on that thread, says what it stands for,
// closes on
// "&Cerrar", and the procedure stays within three quarters of its stack.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"
#include "platform/runtime/core/runtime.h"
#include "suite/gort/gortm.h"
#include "suite/huld/pilk.h"
#include "suite/jorva/jorva.h"
#include "suite/modules/module_window_fields.h"
#include "suite/modules/tests/all_libraries.h"
#include "suite/modules/tests/module_run.h"
#include "suite/wem/wem.h"

namespace modules {
namespace {

using testing::InitAllLibraries;
using testing::KillAllLibraries;
using testing::ModuleRun;

// The text expected of the caller's line below spells this name out, so the two must change
// together.
constexpr std::string_view kCaller = "Qolin:TreeApp";

// In each row one of `plain` and `with_caller` is set and the other is null. That choice also
// decides whether the window must show a caller's line.
struct ModuleCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* row;
  std::string_view procedure;
  std::string_view caption;
  void (*plain)();
  void (*with_caller)(std::string_view);
};

void PrintTo(const ModuleCase& row, std::ostream* out) { *out << row.procedure; }

const ModuleCase kModules[] = {
    {"HelpRegister", "Wem:BrwTHY", "Registro de Ayuda", nullptr, &wem::BrwTHY},
    {"HelpSearch", "Wem:TreeAyuda", "Buscar Ayuda sobre un Tema", nullptr, &wem::TreeAyuda},
    {"HealthCampaigns", "Gortm:TreeApp",
     "Cronogramas de Campa\xF1"
     "as de Salud",
     &gortm::TreeApp, nullptr},
    {"EmployeeQuery", "Pilk:SlcEMP", "Consulta de Empleados", &pilk::SlcEMP, nullptr},
    {"UserVariables", "Jorva:BrwVSV", "Variables Generales de Usuario", &jorva::BrwVSV, nullptr},
    {"FileInstallation", "Jorva:BrwARH", "Instalaci\xF3n de Archivos", &jorva::BrwARH, nullptr},
    {"UserDefinedItems", "Jorva:brwBAT", "Definidos por Usuario", &jorva::brwBAT, nullptr},
    {"AccessCompanies", "Adm070",
     "Compa\xF1\xED"
     "as de Acceso",
     &jorva::Adm070, nullptr},
    {"SecurityAdministration", "Adm010", "Administraci\xF3n de Seguridad", &jorva::Adm010, nullptr},
};

class ModuleProcedureTest : public ::testing::TestWithParam<ModuleCase> {
 protected:
  void SetUp() override { InitAllLibraries(errors_, ini_); }
  void TearDown() override { KillAllLibraries(); }

  // Returns when the program is idle, so the tests can look for the window at once. A row without
  // a caller passes an empty name.
  ModuleRun& StartIt() {
    const ModuleCase& row = GetParam();
    run_.emplace(errors_, row.procedure, row.plain, row.with_caller,
                 row.with_caller != nullptr ? kCaller : std::string_view());
    return *run_;
  }

  // Presses "&Cerrar" in the procedure's window and gives what the procedure's thread reported.
  testing::ProcedureOutcome CloseIt() {
    rt::HeadlessProgram& program = run_->Program();
    const auto window = program.FindWindow(GetParam().procedure);
    // An expectation and not an assertion, since GoogleTest's ASSERT macros cannot leave a
    // function that returns a value. With no window the press goes to 0, and the test carries on
    // to its other checks.
    EXPECT_TRUE(window.has_value());
    EXPECT_TRUE(program.Press(window.value_or(0), kCloseButton));
    // Waits up to the deadline for the thread to report. The result can be taken only once, so a
    // test calls CloseIt once.
    const auto outcome = run_->Outcome();
    EXPECT_TRUE(outcome.has_value()) << "the procedure did not return";
    return outcome.value_or(testing::ProcedureOutcome{});
  }

  classlib::ErrorClass errors_;
  classlib::INIClass ini_;
  // Declared last and so destroyed first, while the error manager it refers to still exists.
  // TearDown runs before that, with the test frame still open.
  std::optional<ModuleRun> run_;
};

TEST_P(ModuleProcedureTest, OpensItsOwnWindowOnItsThreadAndCerrarClosesIt) {
  const ModuleCase& row = GetParam();
  rt::HeadlessProgram& program = StartIt().Program();
  const auto window = program.FindWindow(row.procedure);
  ASSERT_TRUE(window.has_value());
  const rt::SnapshotPtr shown = program.Snapshot(*window);
  EXPECT_EQ(shown->kind, rt::WindowKind::MdiChild);
  EXPECT_EQ(shown->caption, row.caption);
  // Checked before the comparison, which could otherwise pass with 0 on both sides.
  EXPECT_NE(run_->StartedThread(), 0);
  EXPECT_EQ(shown->thread, run_->StartedThread());
  ASSERT_NE(shown->Control(kProcedurePrompt), nullptr);
  EXPECT_EQ(shown->Control(kProcedurePrompt)->text, "Procedimiento " + std::string(row.procedure));
  if (row.with_caller != nullptr) {
    ASSERT_NE(shown->Control(kCallerPrompt), nullptr);
    EXPECT_EQ(shown->Control(kCallerPrompt)->text, "Llamado por Qolin:TreeApp");
  } else {
    // The control must be absent, not merely empty.
    EXPECT_EQ(shown->Control(kCallerPrompt), nullptr);
  }
  ASSERT_NE(shown->Control(kCloseButton), nullptr);
  EXPECT_EQ(shown->Control(kCloseButton)->text, "&Cerrar");

  const testing::ProcedureOutcome outcome = CloseIt();
  // `program` can still be used here: closing the procedure's window leaves the frame and its
  // program running until run_ is destroyed.
  EXPECT_FALSE(program.Display().IsOpen(*window));
  EXPECT_EQ(rt::Runtime::Current()->RunningThreads(), 0) << "the procedure's thread has ended";
  // The starter's name was set on the same thread before the procedure ran, so finding it again
  // shows that the procedure's own name was taken away and nothing else.
  EXPECT_EQ(outcome.procedure_name_after, ModuleRun::kStarterName)
      << "the procedure withdraws its name from the error manager, and only its own";
}

TEST_P(ModuleProcedureTest, UsesAtMostThreeQuartersOfItsStack) {
  StartIt();
  const testing::ProcedureOutcome outcome = CloseIt();
  RecordProperty("stack_used_bytes", std::to_string(outcome.stack.used_bytes));
  EXPECT_FALSE(outcome.stack.reached_floor);
  // A measure of 0 would pass the limit below without proving anything.
  EXPECT_GT(outcome.stack.used_bytes, 0u);
  // For a stack of 25000 bytes the limit is 18750.
  EXPECT_LE(outcome.stack.used_bytes, test_support::AllowedStackUse(ModuleRun::kStack))
      << GetParam().procedure << " used " << outcome.stack.used_bytes << " bytes";
}

INSTANTIATE_TEST_SUITE_P(EveryModuleProcedure, ModuleProcedureTest, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<ModuleCase>& test) {
                           return test.param.row;
                         });

// Outside the fixture no library gets its Init here, so the procedure has no error manager to name
// itself to and its window must work without one. `unused` serves only the ModuleRun, which sets
// and reads the starter's name in it.
TEST(ModuleProcedureWithoutInit, StillOpensAndClosesItsWindow) {
  classlib::ErrorClass unused;
  ModuleRun run(unused, "Pilk:SlcEMP", &pilk::SlcEMP, nullptr);
  const auto window = run.Program().FindWindow("Pilk:SlcEMP");
  ASSERT_TRUE(window.has_value());
  ASSERT_TRUE(run.Program().Press(*window, kCloseButton));
  EXPECT_FALSE(run.Program().Display().IsOpen(*window));
  EXPECT_TRUE(run.Outcome().has_value());
}

}  // namespace
}  // namespace modules
