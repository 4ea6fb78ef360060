/*
 * Sets up the surroundings in which a test runs the program entry on the headless display, and
 * takes them down again. The constructor resets the login globals, makes a temporary directory
 * current and points the user folders into it; a store is then made there before Start runs the
 * program. Start, Window and Finish share the one running program, and its argument strings live
 * in the fixture as long as it does. The current directory and the environment belong to the whole
 * process, so two fixtures must not live at the same time.
 */
#include "tobri/tests/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/testing/run_program.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/program_entry.h"
#include "tobri/tests/fresh_globals.h"

namespace tobri::testing {
namespace fs = std::filesystem;
namespace {

constexpr const char* kProcedures[] = {
    "Tobri:Frame",  "Tobri:TreeApp", "KEV045",        "ADMINISTRACION DE NOMINA", "Jorva:BrwVSV",
    "Jorva:BrwARH", "Adm070",        "Adm010",        "RESKO:NOMINA",             "Navro:TreeApp",
    "Bosam:TreeApp", "Feni:TreeApp", "Gortm:TreeApp", "Pilk:SlcEMP",              "AYUDASDELSISTEMA",
    "Wem:BrwTHY",   "Wem:TreeAyuda",
};
// A subset of kProcedures: FillDemoStore gives the clerk no grant at all for these, not a grant of
// zeros.
constexpr const char* kAdministration[] = {"KEV045", "ADMINISTRACION DE NOMINA", "Jorva:BrwVSV",
                                           "Jorva:BrwARH", "Adm070", "Adm010"};

// A failed ASSERT returns only from Check, so FillDemoStore carries on with its next step after a
// failure.
void Check(const kev55::Status& status) { ASSERT_TRUE(status.Ok()) << status.Error(); }

bool IsAdministration(std::string_view procedure) {
  for (const char* name : kAdministration) {
    if (procedure == name) return true;
  }
  return false;
}

}  // namespace

void FillDemoStore(kev55::SecurityStore& store) {
  Check(store.AddApplication({"NOMINA", "1.0 Demo"}));
  Check(store.AddCompany({"01", "Vestana Demo S.A.", "900123456-7", "C:\\NOMINA", "C:\\NOMINA\\DLL"}));
  ProgramFixture::AddUser(store, {.name = "admin", .group = "ADM"});
  ProgramFixture::AddUser(store, {.name = "clerk", .group = "USR"});
  ProgramFixture::AddUser(store, {.name = "guest", .group = "INV"});
  ProgramFixture::AddUser(store, {.name = "hider", .group = "ADM", .hide_tree = "1"});
  for (const char* procedure : kProcedures) {
    Check(store.SetGrant("admin", "NOMINA", procedure, {1, 1, 1, 1}));
    Check(store.SetGrant("hider", "NOMINA", procedure, {1, 1, 1, 1}));
    // The string_view makes this compare characters; two const char pointers would compare
    // addresses. The guest's other procedures get a stored grant of four zeros, KEV045 gets none.
    if (std::string_view(procedure) != "KEV045") {
      Check(store.SetGrant("guest", "NOMINA", procedure, {0, 0, 0, 0}));
    }
    if (!IsAdministration(procedure)) Check(store.SetGrant("clerk", "NOMINA", procedure, {1, 1, 1, 1}));
  }
  Check(store.SetRulesFlag("NOMINA", "Tobri:Frame", "1"));
  Check(store.SetRulesFlag("NOMINA", "Tobri:TreeApp", "1"));
  // The last two values come back joined: the opening reads test gets "1D" from LEERSCC for this
  // rule.
  Check(store.SetControlRule({"NOMINA", "Tobri:TreeApp", "?Button1", "USR", "1", "D"}));
  Check(store.SetControlRule({"NOMINA", "Tobri:TreeApp", "?Button1", "INV", "1", "S"}));
  Check(store.SetControlRule({"NOMINA", "Tobri:Frame", "?PrintSetup", "INV", "1", "D"}));
}

void ProgramFixture::AddUser(kev55::SecurityStore& store, const kev55::NewUser& user,
                             const std::string& password, const std::string& company) {
  Check(store.AddUser(user, password.empty() ? user.name : password, kev55::HashCost::TestOnly));
  Check(store.AllowCompany(user.name, company));
}

ProgramFixture::ProgramFixture() {
  ResetLoginGlobals();
  fs::create_directories(Directory() / "config");
  // The old directory must be noted before the next line replaces it, because the destructor
  // returns there.
  previous_directory_ = fs::current_path();
  fs::current_path(Directory());
  setenv("XDG_CONFIG_HOME", (Directory() / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (Directory() / "cache").c_str(), 1);
  WriteIni("[KEV55]\nStore=security.db\n");
  SetDragSetting(DragSetting::On);
}

ProgramFixture::~ProgramFixture() {
  // Finish leaves program_ set, so this also runs after a test that has already called it.
  if (program_) Finish();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
  fs::current_path(previous_directory_);
}

void ProgramFixture::MakeStore(const std::function<void(kev55::SecurityStore&)>& fill) {
  kev55::OpenedStore opened = kev55::SecurityStore::Create(Directory() / "security.db");
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  fill(*opened.Value());
}

void ProgramFixture::MakeDemoStore() {
  const test_support::RunResult made = test_support::RunProgram(
      "/bin/bash", {TOBRI_DEMO_STORE_SCRIPT, Directory().string(), TOBRI_ADMIN_PATH}, "", Directory());
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

// The temporary stream is closed at the end of the statement, so the text is on disk on return;
// earlier contents are replaced.
void ProgramFixture::WriteIni(const std::string& text) const { std::ofstream(Directory() / "TOBRI.INI") << text; }

void ProgramFixture::SetDragSetting(DragSetting setting) const {
  const fs::path file = Directory() / "config" / "tobri" / "desktop.ini";
  fs::create_directories(file.parent_path());
  if (setting == DragSetting::NoFile) {
    // Removing a file that is not there is no error, so NoFile may be set twice.
    fs::remove(file);
    return;
  }
  std::ofstream(file) << "[Desktop]\nDragFullWindows=" << (setting == DragSetting::On ? 1 : 0) << "\n";
}

std::optional<int> ProgramFixture::DragSettingNow() const {
  std::ifstream in(Directory() / "config" / "tobri" / "desktop.ini");
  if (!in) return std::nullopt;
  for (std::string line; std::getline(in, line);) {
    // The key with its equals sign is 16 characters, so "DragFullWindows=1" leaves "1". A file
    // without such a line answers nullopt too.
    if (line.rfind("DragFullWindows=", 0) == 0) return std::stoi(line.substr(16));
  }
  return std::nullopt;
}

rt::HeadlessProgram& ProgramFixture::Start(const std::vector<std::string>& arguments, Messages messages,
                                           const std::function<void(rt::HeadlessDisplay&)>& prepare) {
  argument_texts_ = {"tobri"};
  argument_texts_.insert(argument_texts_.end(), arguments.begin(), arguments.end());
  argv_.clear();
  // Pointers are taken only once every string is in place, since a growing vector would move them.
  // Six arguments make 7 strings, 8 pointers with the closing null, and an argument count of 7.
  for (auto& text : argument_texts_) argv_.push_back(text.data());
  argv_.push_back(nullptr);
  program_ = std::make_unique<rt::HeadlessProgram>(
      [this] {
        GLOBALREQUEST = request_;
        return ProgramEntry(static_cast<int>(argv_.size()) - 1, argv_.data());
      },
      [&](rt::HeadlessDisplay& display) {
        // The test's own preparation comes first, before the handler that turns message boxes into
        // failures.
        if (prepare) prepare(display);
        if (messages == Messages::Allowed) return;
        display.OnUnexpectedMessage([](const rt::MessageRequest& request) {
          ADD_FAILURE() << "unexpected message box \"" << request.caption << "\": " << request.text;
        });
      });
  program_->WaitIdle();
  return *program_;
}

int ProgramFixture::Finish() {
  // A program that ended without opening its frame has nothing to close and is only joined.
  if (auto frame = program_->FindWindow("Tobri:Frame")) program_->Close(*frame);
  const int code = program_->Join();
  return code;
}

rt::WindowId ProgramFixture::Window(std::string_view procedure) {
  program_->WaitIdle();
  const auto window = program_->FindWindow(procedure);
  // A function that returns a value cannot use ASSERT, so a missing window is recorded as a
  // failure and answered as 0.
  EXPECT_TRUE(window.has_value()) << procedure << " is not open";
  return window.value_or(0);
}

std::vector<std::string> Matching(const std::vector<std::string>& words, std::string_view prefix) {
  std::vector<std::string> found;
  for (const auto& line : words) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace tobri::testing
