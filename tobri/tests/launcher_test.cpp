// Choosing an option: which procedure starts on which thread, which sibling program runs with which
// command line, which flag of the suite is set, and whether the tree hides itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/runtime/window/window.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tests/list_rows.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/launcher.h"
#include "tobri/tree/tree_options.h"

namespace tobri::testing {
namespace {

namespace fs = std::filesystem;

// Stand-ins for the sibling programs, found on PATH, that write the arguments they were given.
class SiblingStandIns {
 public:
  // Links one recorder program under the three sibling names and puts their directory at the front
  // of PATH, so that a launch finds the links before any other program of that name. The changes
  // are made to the test process's own environment and last until the destructor.
  explicit SiblingStandIns(const fs::path& directory) : directory_(directory / "siblings") {
    fs::create_directories(directory_);
    for (const char* program : {"DRAV.exe", "PEKO.exe", "ZU.exe"}) {
      fs::create_symlink(ARGV_RECORDER, directory_ / program);
    }
    // Copied into a string because setenv may invalidate the pointer getenv returned; a null
    // pointer must not reach std::string.
    old_path_ = std::getenv("PATH") == nullptr ? "" : std::getenv("PATH");
    setenv("PATH", (directory_.string() + ":" + old_path_).c_str(), 1);
    setenv("ARGV_RECORDER_OUT", (directory_ / "received.txt").c_str(), 1);
  }
  ~SiblingStandIns() {
    setenv("PATH", old_path_.c_str(), 1);
    unsetenv("ARGV_RECORDER_OUT");
  }

  // The program's name and its arguments as the stand-in received them, once it has run.
  std::vector<std::string> Received() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The sibling runs as a process of its own, so its file may appear after the launch has
    // returned. When none appears within ten seconds the result is empty and the caller's
    // comparison fails.
    while (!fs::exists(directory_ / "received.txt") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::ifstream in(directory_ / "received.txt");
    std::vector<std::string> arguments;
    for (std::string word; in >> word;) {
      if (word != "arg") continue;
      // Each record is the word "arg", a length, one separating character and then that many raw
      // characters. Reading by length keeps blanks inside an argument: "admin,admin,1,ADM ,01" has
      // length 21, and reading it with >> would stop at the blank after ADM.
      std::size_t length = 0;
      in >> length;
      // Skips the one separator, which would otherwise become the first character of the argument.
      in.get();
      std::string argument(length, '\0');
      in.read(argument.data(), static_cast<std::streamsize>(length));
      arguments.push_back(argument);
    }
    return arguments;
  }

 private:
  fs::path directory_;
  std::string old_path_;
};

// One row of the tree and what choosing it must do. A case may name both a procedure and a flag,
// as CampanasDeSalud does.
struct LaunchCase {
  const char* name;
  const char* row;
  // The procedure whose window opens, or the program that runs; both empty: nothing happens.
  const char* procedure = "";
  const char* program = "";
  // The position in glo::BOTON that must become 'S'; 0 means that none of the positions looked at
  // is set.
  std::size_t flag_position = 0;
};

struct LaunchParameters {
  LaunchCase launch;
  bool hide_tree;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure
// message instead of dumping its bytes.
void PrintTo(const LaunchParameters& row, std::ostream* out) {
  *out << row.launch.name << (row.hide_tree ? " hiding the tree" : "");
}

class LauncherTest : public ::testing::TestWithParam<LaunchParameters> {};

TEST_P(LauncherTest, TheChosenRowStartsWhatItStandsFor) {
  const LaunchCase& row = GetParam().launch;
  const bool hide_tree = GetParam().hide_tree;
  ProgramFixture fixture;
  fixture.MakeStore();
  SiblingStandIns siblings(fixture.Directory());
  // For the user "hider" a launched procedure hides the tree; for "admin" the tree stays. Each has
  // its name as its password.
  const std::string user = hide_tree ? "hider" : "admin";
  auto& program = fixture.Start(Login(user, user, "1", "ADM "));
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  const rt::WindowId frame = fixture.Window("Tobri:Frame");
  // The tree is expanded first so that the rows inside the sections can be found by their text.
  ASSERT_TRUE(program.Press(tree, kExpandAllButton));
  const int position = RowOf(*program.Snapshot(tree)->Control(kTreeList), row.row);
  ASSERT_NE(position, 0) << row.row;
  // The program has already started threads of its own, so only the difference made by the choice
  // is compared.
  const std::size_t threads_before = Matching(fixture.TraceWords(), "thread start").size();

  ASSERT_TRUE(program.Activate(tree, kTreeList, position));

  const auto words = fixture.TraceWords();
  const bool starts = *row.procedure != '\0';
  EXPECT_EQ(Matching(words, "thread start").size(), threads_before + (starts ? 1 : 0));
  if (starts) {
    const auto window = program.FindWindow(row.procedure);
    ASSERT_TRUE(window.has_value()) << row.procedure;
    EXPECT_EQ(Matching(words, std::string("launch ") + row.procedure).size(), 1u);
  }
  if (*row.program != '\0') {
    // A sibling gets its whole login as a single argument with commas, for example
    // "admin,admin,1,ADM ,01", after its own name. The blank after ADM belongs to the group and
    // must survive.
    EXPECT_EQ(siblings.Received(),
              (std::vector<std::string>{row.program, user + "," + user + ",1,ADM ,01"}));
    EXPECT_EQ(LaunchCommand().Str(),
              std::string(row.program) + " " + user + "," + user + ",1,ADM ,01");
  }
  // These are the positions that some row of the table sets. Checking all four shows that a launch
  // sets its own flag and leaves the other three blank.
  for (std::size_t position_of_flag : {4u, 7u, 22u, 91u}) {
    EXPECT_EQ(glo::BOTON.At(position_of_flag), position_of_flag == row.flag_position ? 'S' : ' ')
        << position_of_flag;
  }
  // Only a row that starts a procedure hides the tree; a sibling program, a heading or the
  // separator leaves it shown even for "hider". The frame's restore entry is enabled exactly when
  // the tree is hidden.
  const bool hidden = hide_tree && starts;
  EXPECT_EQ(program.Snapshot(tree)->hidden, hidden);
  EXPECT_EQ(program.Snapshot(frame)->MenuItem(kArchivoRestaurarArbol)->disabled, !hidden);
  EXPECT_EQ(program.Snapshot(tree)->Control(kTreeList)->selected, position);
  EXPECT_EQ(fixture.Finish(), 0);
}

// In order: test name, row text, procedure, program, flag position. Fields left out keep their
// defaults, so the three headings and the separator at the end expect that nothing happens.
const LaunchCase kLaunchCases[] = {
    {"ConsultaDeEmpleados", "Consulta de Empleados", "Pilk:SlcEMP"},
    {"Prestamos", "Prestamos", "", "DRAV.exe", 7},
    {"InstalacionDeArchivos", "Instalaci\xF3n de Archivos", "Jorva:BrwARH"},
    {"CompaniasDeAcceso", "Companias de Acceso", "Adm070"},
    {"AdministracionDeSeguridad", "Administracion de Seguridad", "Adm010"},
    {"VariablesGenerales", "Variables Generales de Usuario", "Jorva:BrwVSV"},
    {"Auxilios", "Auxilios", "", "PEKO.exe", 22},
    {"CampanasDeSalud",
     "Campa\xF1"
     "as de Salud",
     "Gortm:TreeApp", "", 91},
    {"Capacitacion", "Capacitacion", "", "ZU.exe", 4},
    {"Registro", "Registro", "Wem:BrwTHY"},
    {"BuscarAyuda", "Buscar Ayuda sobre...", "Wem:TreeAyuda"},
    {"AdministracionHeading", "Administracion"},
    {"VestanaHeading", "Vestana"},
    {"AyudaHeading", "Ayuda"},
    {"Separator", "___________________________________"},
};

// Pairs each of the 15 cases with both settings, which gives 30 tests.
std::vector<LaunchParameters> AllLaunches() {
  std::vector<LaunchParameters> all;
  for (bool hide : {false, true}) {
    for (const LaunchCase& launch : kLaunchCases) all.push_back({launch, hide});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Rows, LauncherTest, ::testing::ValuesIn(AllLaunches()),
                         [](const auto& row) {
                           // The suffix keeps the names apart, since each case occurs twice and
                           // GoogleTest requires unique names.
                           return std::string(row.param.launch.name) +
                                  (row.param.hide_tree ? "_HidingTree" : "");
                         });

// The groups' order of comparison is a list of its own beside the options: an option that launches
// needs its group there, and a group there with nothing to launch is a leftover.
TEST(Launcher, TheOrderOfComparisonHoldsEveryGroupThatLaunchesAndNoOther) {
  const auto launches = [](std::string_view group) {
    return std::any_of(std::begin(kTreeOptions), std::end(kTreeOptions),
                       [group](const TreeOption& option) {
                         return option.group == group && option.launch.Launches();
                       });
  };
  // This loop goes from the options to the list and finds a missing group; the last loop goes from
  // the list to the options and finds a leftover one.
  for (const TreeOption& option : kTreeOptions) {
    if (!option.launch.Launches()) continue;
    EXPECT_NE(std::find(std::begin(kLaunchGroups), std::end(kLaunchGroups), option.group),
              std::end(kLaunchGroups))
        << option.text;
  }
  for (std::string_view group : kLaunchGroups) EXPECT_TRUE(launches(group)) << group;
}

// The full line is 9 characters for "DRAV.exe ", 4 for "ana,", 95 for the password and 10 for
// ",1,ADM ,01", 118 in all. Cut at 100, the argument keeps 91: "ana," and 87 characters of the
// password, with nothing of what follows it.
TEST(Launcher, ACommandLineOverAHundredCharactersIsCutAtAHundred) {
  const std::string password(95, 'p');
  ProgramFixture fixture;
  fixture.MakeStore(DemoStoreWithUser{{.name = "ana", .group = "ADM"},
                                      {"Tobri:Frame", "Tobri:TreeApp", "Navro:TreeApp"},
                                      password});
  SiblingStandIns siblings(fixture.Directory());
  auto& program = fixture.Start(Login("ana", password));
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Press(tree, kExpandAllButton));
  ASSERT_TRUE(program.Activate(tree, kTreeList,
                               RowOf(*program.Snapshot(tree)->Control(kTreeList), "Prestamos")));
  const std::string full = "DRAV.exe ana," + password + ",1,ADM ,01";
  ASSERT_GT(full.size(), 100u);
  EXPECT_EQ(siblings.Received(), (std::vector<std::string>{"DRAV.exe", full.substr(9, 100 - 9)}));
  fixture.Finish();
  // Looks for a short run of the password, so that even a cut piece of it in a trace line fails
  // the test. It comes after Finish() so that the trace covers the whole run.
  for (const auto& line : fixture.Trace()) EXPECT_EQ(line.find("ppppp"), std::string::npos) << line;
}

TEST(Launcher, TwoStartsOfOneRowGiveTwoThreadsAndTheSecondIsKept) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  ASSERT_TRUE(program.Press(tree, kExpandAllButton));
  const int position = RowOf(*program.Snapshot(tree)->Control(kTreeList), "Consulta de Empleados");
  ASSERT_TRUE(program.Activate(tree, kTreeList, position));
  ASSERT_TRUE(program.Activate(tree, kTreeList, position));
  const auto words = fixture.TraceWords();
  EXPECT_EQ(Matching(words, "thread start 3 Pilk:SlcEMP").size(), 1u);
  EXPECT_EQ(Matching(words, "thread start 4 Pilk:SlcEMP").size(), 1u);
  ASSERT_TRUE(program.Press(tree, kHideTreeButton));
  // The 4 is the thread of the second start; a 3 here would mean that the tree had kept the first
  // one.
  EXPECT_EQ(Matching(fixture.TraceWords(), "notify 2 4 -> 1").size(), 1u);
  fixture.Finish();
}

TEST(Launcher, GroupsAndProceduresCompareWithoutCaseOrTrailingBlanks) {
  rt::ThreadNumber launched = 0;
  rt::HeadlessProgram program([&] {
    TreeData data;
    rt::Window window(TreeWindow(), "Test:Tree");
    // Fills the record buffer by hand, since LaunchOption reads the chosen row from there. The
    // group is in lower case, and the procedure has lower case and two trailing blanks, yet both
    // must match; otherwise launched stays 0.
    data.rows.Buffer().MODULO.Set("ayuda");
    data.rows.Buffer().PROCEDIMIENTO.Set("wem:brwthy  ");
    LaunchOption(data, window);
    launched = data.launched_thread;
    return 0;
  });
  program.Join();
  EXPECT_NE(launched, 0);
}

TEST(Launcher, AnAcceptedTreeListWithoutARowLaunchesNothing) {
  ProgramFixture fixture;
  fixture.MakeStore();
  auto& program = fixture.Start(kAdmin);
  const rt::WindowId tree = fixture.Window("Tobri:TreeApp");
  const std::size_t threads_before = Matching(fixture.TraceWords(), "thread start").size();
  // Sends the list's acceptance as a bare button press, without choosing a row first. The window
  // must accept the message, so the unchanged thread count comes from the launcher and not from
  // refused input.
  rt::InputMessage press;
  press.kind = rt::InputKind::ButtonPressed;
  press.field = kTreeList;
  ASSERT_TRUE(program.Send(tree, press));
  EXPECT_EQ(Matching(fixture.TraceWords(), "thread start").size(), threads_before);
  fixture.Finish();
}

}  // namespace
}  // namespace tobri::testing
