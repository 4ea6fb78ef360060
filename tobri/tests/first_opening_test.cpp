// The first tree window of a process shows the same whether the program's start-up preparation made
// its definition beforehand or the opening made it itself. The definition is made once per process,
// so each opening runs in a process of its own (a re-run of this test binary, as a death test does
// it), which writes what the window shows into a file for the test to compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/runtime/core/preparation.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/tree_app.h"
#include "tobri/windows/protocol.h"

namespace tobri::testing {
namespace {

// Everything of the window that comes from its definition or its rows.
std::string Describe(const rt::WindowSnapshot& shown) {
  std::ostringstream text;
  text << "window " << shown.procedure << " kind " << static_cast<int>(shown.kind) << " caption '"
       << shown.caption << "' size " << shown.size.width << 'x' << shown.size.height << " font "
       << shown.font.face << ' ' << shown.font.points << ' ' << shown.font.weight << " background "
       << shown.background << " focus " << shown.focus << '\n';
  for (const rt::ControlSnapshot& control : shown.controls) {
    text << "control " << control.field << ' ' << control.name << " kind "
         << static_cast<int>(control.kind) << " at " << control.at.x << ',' << control.at.y << ','
         << control.at.width << ',' << control.at.height << " text '" << control.text << "' icon '"
         << control.icon << "' hidden " << control.hidden << " disabled " << control.disabled
         << " selected " << control.selected << " colours " << control.foreground << ','
         << control.background << " help '" << control.help << "' cursor '" << control.cursor
         << "' font " << control.font.face << ' ' << control.font.points << ' '
         << control.font.weight << " drop " << control.drop_rows << " parent " << control.parent
         << " column " << (control.column ? control.column->width : -1) << '\n';
    for (const rt::RowSnapshot& row : control.rows) {
      text << "  row '" << row.text << "' level " << row.level << " visible " << row.visible
           << " colours " << row.normal_foreground << ',' << row.normal_background << ','
           << row.selected_foreground << ',' << row.selected_background << '\n';
    }
  }
  return text.str();
}

// The same in this test and in the process that re-runs it; apart for each build's test binary.
std::filesystem::path RecordFile(std::string_view which) {
  const std::string binary = std::filesystem::read_symlink("/proc/self/exe").string();
  return std::filesystem::path(::testing::TempDir()) /
         ("tree_first_opening_" + std::to_string(std::hash<std::string>{}(binary)) + "_" +
          std::string(which));
}

// Runs the program for the admin, as a person would start it, and records the tree window's first
// showing. Unprepared, the process's preparation is already made without the tree window's part, so
// the program's own start-up finds it done and the opening makes the definition itself.
[[noreturn]] void OpenAndRecord(bool prepared, const std::filesystem::path& file) {
  if (!prepared) {
    rt::StartPreparation(kProcedureStack);
    rt::AwaitPreparation();
  }
  int code = 1;
  {
    ProgramFixture fixture;
    fixture.MakeStore();
    auto& program = fixture.Start(kAdmin);
    std::ofstream(file) << Describe(*program.Snapshot(fixture.Window("Tobri:TreeApp")));
    code = fixture.Finish();
  }
  std::exit(code);
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FirstTreeOpening, PreparedAndUnpreparedShowTheSameWindow) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::filesystem::path prepared = RecordFile("prepared");
  const std::filesystem::path unprepared = RecordFile("unprepared");
  // Each re-run goes through this test from its start up to its own statement, so a file is only
  // removed at the end, never before a statement.
  EXPECT_EXIT(OpenAndRecord(true, prepared), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(OpenAndRecord(false, unprepared), ::testing::ExitedWithCode(0), "");
  const std::string shown = Contents(prepared);
  EXPECT_EQ(shown, Contents(unprepared));
  EXPECT_NE(shown.find("control 4 ?LIST1"), std::string::npos) << shown;
  EXPECT_NE(shown.find("row 'Administracion'"), std::string::npos) << shown;
  std::filesystem::remove(prepared);
  std::filesystem::remove(unprepared);
}

}  // namespace
}  // namespace tobri::testing
