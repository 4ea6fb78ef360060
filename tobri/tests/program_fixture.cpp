/*
 * Runs the program entry on the headless display inside a temporary directory made for one test.
 * Building the fixture resets the login globals, makes that directory the working directory and
 * writes a TOBRI.INI that names the store by a relative path. A test then makes the store, starts
 * the program with its arguments, and looks at windows or trace lines before Finish closes the
 * frame and joins the program. The working directory and the environment belong to the whole
 * process, so two fixtures cannot be in use at the same time.
 */
#include "tobri/tests/program_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/testing/run_program.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/program_entry.h"
#include "tobri/tests/argument_pointers.h"
#include "tobri/tests/fresh_globals.h"

namespace tobri::testing {
namespace fs = std::filesystem;
namespace {

// ASSERT_TRUE returns from this function only, so a failed step is recorded as a fatal failure
// while the filler goes on with its next step.
void Check(const kev55::Status& status) { ASSERT_TRUE(status.Ok()) << status.Error(); }

bool IsAdministration(std::string_view procedure) {
  for (const char* name : admin::testing::kDemoAdministration) {
    if (procedure == name) return true;
  }
  return false;
}

}  // namespace

void FillDemoStore(kev55::SecurityStore& store) {
  Check(store.AddApplication({kDemoApplication, "1.0 Demo"}));
  Check(store.AddCompany(
      {kDemoCompany, "Vestana Demo S.A.", "900123456-7", "C:\\NOMINA", "C:\\NOMINA\\DLL"}));
  for (const auto& [name, group] : admin::testing::kDemoUsers) {
    ProgramFixture::AddUser(store, {.name = name, .group = group});
  }
  ProgramFixture::AddUser(store, {.name = "hider", .group = "ADM", .hide_tree = "1"});
  for (const char* procedure : admin::testing::kDemoProcedures) {
    Check(store.SetGrant("admin", kDemoApplication, procedure, {1, 1, 1, 1}));
    Check(store.SetGrant("hider", kDemoApplication, procedure, {1, 1, 1, 1}));
    // The guest has no grant at all for KEV045; for the other procedures it has one with all four
    // rights at 0.
    if (std::string_view(procedure) != "KEV045") {
      Check(store.SetGrant("guest", kDemoApplication, procedure, {0, 0, 0, 0}));
    }
    if (!IsAdministration(procedure)) {
      Check(store.SetGrant("clerk", kDemoApplication, procedure, {1, 1, 1, 1}));
    }
  }
  Check(store.SetRulesFlag(kDemoApplication, "Tobri:Frame", "1"));
  Check(store.SetRulesFlag(kDemoApplication, "Tobri:TreeApp", "1"));
  Check(store.SetControlRule({kDemoApplication, "Tobri:TreeApp", "?Button1", "USR", "1", "D"}));
  Check(store.SetControlRule({kDemoApplication, "Tobri:TreeApp", "?Button1", "INV", "1", "S"}));
  Check(store.SetControlRule({kDemoApplication, "Tobri:Frame", "?PrintSetup", "INV", "1", "D"}));
}

// The demo store comes first, because it adds the company and the application that this user's
// permissions name.
void DemoStoreWithUser::operator()(kev55::SecurityStore& store) const {
  FillDemoStore(store);
  ProgramFixture::AddUser(store, user, password);
  for (const std::string& procedure : may_run) {
    Check(store.SetGrant(user.name, kDemoApplication, procedure, {1, 1, 1, 1}));
  }
}

void ProgramFixture::AddUser(kev55::SecurityStore& store, const kev55::NewUser& user,
                             const std::string& password, const std::string& company) {
  Check(store.AddUser(user, password.empty() ? user.name : password, kev55::HashCost::TestOnly));
  Check(store.AllowCompany(user.name, company));
}

ProgramFixture::ProgramFixture() {
  // The login globals belong to the process and would otherwise carry the last test's login into
  // this one.
  ResetLoginGlobals();
  fs::create_directories(Directory() / "config");
  previous_directory_ = fs::current_path();
  fs::current_path(Directory());
  setenv("XDG_CONFIG_HOME", (Directory() / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (Directory() / "cache").c_str(), 1);
  WriteIni("[KEV55]\nStore=security.db\n");
  SetDragSetting(DragSetting::On);
}

ProgramFixture::~ProgramFixture() {
  if (program_) Finish();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
  // The members are destroyed after this body, so the process has left the temporary directory
  // before it goes.
  fs::current_path(previous_directory_);
}

void ProgramFixture::MakeStore(const std::function<void(kev55::SecurityStore&)>& fill) {
  kev55::OpenedStore opened = kev55::SecurityStore::Create(StoreFile());
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  fill(*opened.Value());
}

void ProgramFixture::MakeDemoStore() {
  const test_support::RunResult made = test_support::RunProgram(
      "/bin/bash", {TOBRI_DEMO_STORE_SCRIPT, Directory().string(), TOBRI_ADMIN_PATH}, "",
      Directory());
  ASSERT_EQ(made.exit_code, 0) << made.err;
}

void ProgramFixture::WriteIni(const std::string& text) const {
  std::ofstream(Directory() / "TOBRI.INI") << text;
}

void ProgramFixture::SetDragSetting(DragSetting setting) const {
  const fs::path file = Directory() / "config" / "tobri" / "desktop.ini";
  fs::create_directories(file.parent_path());
  if (setting == DragSetting::NoFile) {
    fs::remove(file);
    return;
  }
  std::ofstream(file) << "[Desktop]\nDragFullWindows=" << (setting == DragSetting::On ? 1 : 0)
                      << "\n";
}

std::optional<int> ProgramFixture::DragSettingNow() const {
  std::ifstream in(Directory() / "config" / "tobri" / "desktop.ini");
  if (!in) return std::nullopt;
  for (std::string line; std::getline(in, line);) {
    // "DragFullWindows=" has 16 characters, so the number begins at position 16. A file without
    // this line answers nullopt too.
    if (line.rfind("DragFullWindows=", 0) == 0) return std::stoi(line.substr(16));
  }
  return std::nullopt;
}

rt::HeadlessProgram& ProgramFixture::Start(
    const std::vector<std::string>& arguments, Messages messages,
    const std::function<void(rt::HeadlessDisplay&)>& prepare) {
  argument_texts_ = {"tobri"};
  argument_texts_.insert(argument_texts_.end(), arguments.begin(), arguments.end());
  // argv_ points into argument_texts_, and the program overwrites its password there, so both are
  // members and outlast this call.
  argv_ = PointersTo(argument_texts_);
  program_ = std::make_unique<rt::HeadlessProgram>(
      [this] {
        // Thread 1 has to hold the request, so it is set inside the entry. The count passed on
        // leaves out the last element of argv_.
        GLOBALREQUEST = request_;
        return ProgramEntry(static_cast<int>(argv_.size()) - 1, argv_.data());
      },
      [&](rt::HeadlessDisplay& display) {
        if (prepare) prepare(display);
        if (messages == Messages::Allowed) return;
        display.OnUnexpectedMessage([](const rt::MessageRequest& request) {
          ADD_FAILURE() << "unexpected message box \"" << request.caption << "\": " << request.text;
        });
      });
  // Once this returns the start has come to rest, so a test can ask at once whether a window
  // opened.
  program_->WaitIdle();
  return *program_;
}

int ProgramFixture::Finish() {
  // After a refused login there is no frame to close, and the program ends by itself.
  if (auto frame = program_->FindWindow("Tobri:Frame")) program_->Close(*frame);
  const int code = program_->Join();
  return code;
}

bool ProgramFixture::Traced(std::string_view prefix) const {
  return !Matching(TraceWords(), prefix).empty();
}

rt::WindowId ProgramFixture::Window(std::string_view procedure) {
  program_->WaitIdle();
  const auto window = program_->FindWindow(procedure);
  // A missing window fails the test without ending it, and the caller gets 0.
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

std::vector<std::string> LibraryLines(std::string_view word) {
  std::vector<std::string> lines;
  for (const char* library :
       {"QX55", "LOSK", "KEV55", "WEM", "NAVRO", "BOSA", "GORT", "FENI", "HULD", "JORVA"}) {
    lines.push_back(std::string(word) + " " + library);
  }
  return lines;
}

}  // namespace tobri::testing
