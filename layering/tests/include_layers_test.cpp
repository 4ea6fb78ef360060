/*
 * Checks RuleOnInclude against a table of single includes. Each row names an including file, the
 * text it includes, the form of the directive and the expected verdict, and the one parameterized
 * test body below runs once for each row. The test hands over only these values and creates no
 * files, so a row may name a path that does not exist. To pin down a new rule, add a row that it
 * allows and a near neighbour that it refuses.
 */
#include "layering/include_layers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace layering {
namespace {

// One row of the table. The rows fill the fields by position, so a change of their order here must
// be made in every row too; `file` and `included` are both plain strings, and the compiler would
// not notice if they were swapped.
struct RuleCase {
  // Becomes the last part of the test's name through RowName, so it must be unique in the table
  // and hold only characters that GoogleTest accepts there: letters and digits, no spaces or
  // dashes.
  const char* name;
  // The including file, as a path from the top of the tree with forward slashes. Its folders
  // decide the case: "tobri/shell/libraries.h" may include a suite library's header,
  // "tobri/shellout/run.cpp" may not.
  const char* file;
  // The text between the quotes or brackets, without them and exactly as a source would spell it.
  // It may therefore be a path from the top, a bare name such as "schema_check.h" for a file
  // beside the including one, or a path that climbs with "../".
  const char* included;
  // In this table the quoted rows name files of the tree, and the angled ones name Qt, standard or
  // system headers.
  IncludeForm form;
  bool allowed;
};

// GoogleTest finds this operator through the namespace of RuleCase and uses it to describe the
// parameter of a failing row; without it the report would show the raw bytes of the struct. A row
// reads, for example: tobri/frame/frame.cpp includes "suite/qx55/login_globals.h".
std::ostream& operator<<(std::ostream& out, const RuleCase& row) {
  return out << row.file << (row.form == IncludeForm::Angled ? " includes <" : " includes \"")
             << row.included << (row.form == IncludeForm::Angled ? ">" : "\"");
}

// Replaces GoogleTest's default names, which are the positions of the rows. With names, a row put
// in the middle does not rename those after it, and a test filter can pick out one case.
std::string RowName(const ::testing::TestParamInfo<RuleCase>& row) { return row.param.name; }

constexpr IncludeForm kQuoted = IncludeForm::Quoted;
constexpr IncludeForm kAngled = IncludeForm::Angled;

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

// Both checks are EXPECT, so a row with a wrong verdict still has its rule text checked.
TEST_P(RuleTest, AllowsOnlyIncludesThatRunDownTheLayers) {
  const RuleCase& row = GetParam();
  const Ruling ruling = RuleOnInclude(row.file, row.included, row.form);
  // Prints the rule that RuleOnInclude applied, which tells which rule decided wrongly.
  EXPECT_EQ(ruling.allowed, row.allowed) << ruling.rule;
  // Holds for allowed includes as well: a ruling must name its rule whatever the verdict.
  EXPECT_FALSE(ruling.rule.empty());
}

// Many rows differ from a neighbour in one respect, which shows where a rule's border runs: the
// store may include the engine interface, but not the reverse. Relative paths count by where they
// lead. From tobri/frame, "../../suite/qx55/qx55.h" climbs two folders to the top and lands in the
// suite, so it is refused like the full path; from platform/runtime/core, "../../../generated.h"
// ends at the top itself, outside the layered folders. Among the angled rows "QThread" and
// "QtCore/QThread" are refused where "queue" passes, so a check for Qt names must not catch the
// standard header.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleTest,
    ::testing::Values(
        RuleCase{"ProgramIncludesTheClassLibrary", "tobri/frame/frame_controller.h",
                 "platform/classlib/window_manager.h", kQuoted, true},
        RuleCase{"ShellIncludesASuiteLibrary", "tobri/shell/libraries.h", "suite/kev55/kev55.h",
                 kQuoted, true},
        RuleCase{"FrameIncludesTheLoginGlobals", "tobri/frame/frame.cpp",
                 "suite/qx55/login_globals.h", kQuoted, false},
        RuleCase{"FolderNamedLikeTheShellIsNotTheShell", "tobri/shellout/run.cpp",
                 "suite/qx55/qx55.h", kQuoted, false},
        RuleCase{"ProgramTestIncludesASuiteTestFixture", "tobri/tests/program_fixture.cpp",
                 "suite/kev55/tests/store_builder.h", kQuoted, true},
        RuleCase{"SuiteIncludesTheProgram", "suite/qx55/qx55.cpp", "tobri/shell/libraries.h",
                 kQuoted, false},
        RuleCase{"SuiteLibraryIncludesAnother", "suite/qx55/qx55.cpp", "suite/kev55/kev55.h",
                 kQuoted, true},
        RuleCase{"StoreIncludesTheEngineInterface", "suite/kev55/store/lookups.cpp",
                 "suite/kev55/engine/connection.h", kQuoted, true},
        RuleCase{"EngineInterfaceIncludesTheStore", "suite/kev55/engine/connection.h",
                 "suite/kev55/store/store_types.h", kQuoted, false},
        RuleCase{"FileEngineIncludesTheStore", "suite/kev55/file/open_file_store.cpp",
                 "suite/kev55/store/security_store.h", kQuoted, true},
        RuleCase{"FileEngineIncludesTheServerEngine", "suite/kev55/file/open_file_store.cpp",
                 "suite/kev55/server/libpq.h", kQuoted, false},
        RuleCase{"StoreIncludesAnEngine", "suite/kev55/store/copy.cpp",
                 "suite/kev55/server/server_connection.h", kQuoted, false},
        RuleCase{"StoreIncludesTheLibrarysWindows", "suite/kev55/store/definition.cpp",
                 "suite/kev55/windows/rule_choice.h", kQuoted, false},
        RuleCase{"LibrarysWindowIncludesTheStore", "suite/kev55/windows/security_definition.h",
                 "suite/kev55/store/security_store.h", kQuoted, true},
        RuleCase{"LibrarysWindowIncludesItsFace", "suite/kev55/windows/procedure_record.cpp",
                 "suite/kev55/kev55.h", kQuoted, false},
        RuleCase{"LibrarysFaceIncludesAnEngine", "suite/kev55/kev55_library.cpp",
                 "suite/kev55/server/server_connection.h", kQuoted, true},
        RuleCase{"RoomIncludesAFileBesideIt", "suite/kev55/server/schema.cpp", "schema_check.h",
                 kQuoted, true},
        RuleCase{"LibraryTestIncludesAnyRoom", "suite/kev55/tests/login_test.cpp",
                 "suite/kev55/server/libpq.h", kQuoted, true},
        RuleCase{"SuiteIncludesTheClassLibrary", "suite/kev55/kev55.h",
                 "platform/classlib/error_class.h", kQuoted, true},
        RuleCase{"ClassLibraryIncludesTheRuntime", "platform/classlib/window_manager.h",
                 "platform/runtime/window/window.h", kQuoted, true},
        RuleCase{"RuntimeIncludesTheClassLibrary", "platform/runtime/window/window.h",
                 "platform/classlib/vcr_request.h", kQuoted, false},
        RuleCase{"RuntimeIncludesTheSuite", "platform/runtime/core/runtime.cpp",
                 "suite/qx55/login_globals.h", kQuoted, false},
        RuleCase{"RuntimeTestIncludesTheClassLibrary", "platform/runtime/tests/window_test.cpp",
                 "platform/classlib/window_manager.h", kQuoted, false},
        RuleCase{"ClassLibraryIncludesTheDesktopCall", "platform/classlib/toolbar_class.cpp",
                 "platform/winapi/system_parameters.h", kQuoted, false},
        RuleCase{"QtDisplayIncludesTheDesktopCall", "platform/qt/qt_display.cpp",
                 "platform/winapi/system_parameters.h", kQuoted, true},
        RuleCase{"ClassLibraryIncludesTheQtDisplay", "platform/classlib/window_manager.cpp",
                 "platform/qt/qt_host.h", kQuoted, false},
        RuleCase{"DemoIncludesTheQtHost", "platform/demo/main.cpp", "platform/qt/qt_host.h",
                 kQuoted, true},
        RuleCase{"QtDisplayIncludesTheDemo", "platform/qt/qt_host.cpp",
                 "platform/demo/demo_windows.h", kQuoted, false},
        RuleCase{"TestingIncludesTheRuntime", "platform/testing/run_program.cpp",
                 "platform/runtime/text/fixed_text.h", kQuoted, true},
        RuleCase{"TestingIncludesTheClassLibrary", "platform/testing/run_program.cpp",
                 "platform/classlib/ini_class.h", kQuoted, false},
        RuleCase{"RuntimeTestIncludesTesting", "platform/runtime/tests/program_main_test.cpp",
                 "platform/testing/temp_directory.h", kQuoted, true},
        RuleCase{"ProgramTestIncludesTesting", "tobri/tests/program_fixture.cpp",
                 "platform/testing/temp_directory.h", kQuoted, true},
        RuleCase{"RuntimeIncludesTesting", "platform/runtime/core/runtime.cpp",
                 "platform/testing/temp_directory.h", kQuoted, false},
        RuleCase{"SuiteLibraryIncludesTesting", "suite/kev55/store/security_store.cpp",
                 "platform/testing/temp_directory.h", kQuoted, false},
        RuleCase{"BenchmarkIncludesTesting", "bench/store/store_bench.cpp",
                 "platform/testing/temp_directory.h", kQuoted, true},
        RuleCase{"BenchmarkIncludesTheProgram", "bench/tree/tree_init_bench.cpp",
                 "tobri/shell/libraries.h", kQuoted, true},
        RuleCase{"ProgramIncludesABenchmark", "tobri/tree/launcher.cpp", "bench/probe_run.h",
                 kQuoted, false},
        RuleCase{"IncludeBesideTheFile", "platform/runtime/core/runtime.cpp", "threads.h", kQuoted,
                 true},
        RuleCase{"IncludeThatClimbsOutOfItsLayer", "tobri/frame/frame.cpp",
                 "../../suite/qx55/qx55.h", kQuoted, false},
        RuleCase{"IncludeThatLeavesTheLayeredFolders", "platform/runtime/core/runtime.cpp",
                 "../../../generated.h", kQuoted, false},
        RuleCase{"QtDisplayIncludesQt", "platform/qt/frame_view.cpp", "QMainWindow", kAngled, true},
        RuleCase{"QtDisplayTestIncludesQt", "platform/qt/tests/input_test.cpp", "QTest", kAngled,
                 true},
        RuleCase{"ProgramQtTestIncludesQt", "tobri/tests/qt/menu_test.cpp", "QApplication", kAngled,
                 true},
        RuleCase{"QtBenchmarkIncludesQt", "bench/qt/display_first_paint.cpp", "QApplication",
                 kAngled, true},
        RuleCase{"ImageToolIncludesQt", "tobri/resources/images/make_images.cpp", "QPainter",
                 kAngled, true},
        RuleCase{"ProgramIncludesQt", "tobri/frame/frame.cpp", "QWidget", kAngled, false},
        RuleCase{"ProgramTestOutsideTheQtFolderIncludesQt", "tobri/tests/frame_test.cpp",
                 "QApplication", kAngled, false},
        RuleCase{"BenchmarkOutsideTheQtFolderIncludesQt", "bench/start_bench.cpp", "QThread",
                 kAngled, false},
        RuleCase{"RuntimeIncludesAQtModuleHeader", "platform/runtime/core/threads.cpp",
                 "QtCore/QThread", kAngled, false},
        RuleCase{"RuntimeIncludesTheStandardQueue", "platform/runtime/core/runtime.h", "queue",
                 kAngled, true},
        RuleCase{"SuiteIncludesASystemLibrary", "suite/kev55/file/sqlite_handles.h", "sqlite3.h",
                 kAngled, true}),
    RowName);

}  // namespace
}  // namespace layering
