#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/headless/headless_program.h"
#include "platform/testing/temp_directory.h"
#include "platform/testing/trace_capture.h"
#include "suite/kev55/store/security_store.h"
#include "tobri/tests/demo_logins.h"

namespace tobri::testing {

// The demo's users, with cheap password hashes equal to their names: "admin" (group ADM) may run
// everything with all four rights, the security definition KEV045 included, "guest" (INV)
// everything but KEV045 with no right, "clerk" (USR) everything but the administration section,
// and "hider" is an admin whose tree hides itself after a start.
// Both windows' rules flags are on in "NOMINA", with the demo's control rules: the clerk's
// "Definidos por Usuario" disabled, the guest's hidden and the guest's "Configurar Imp&resora"
// disabled.
void FillDemoStore(kev55::SecurityStore& store);

// A store filler: the demo store, and one more user of the demo's company, who may run each of
// `may_run` in the demo's application with all four rights.
struct DemoStoreWithUser {
  kev55::NewUser user;
  std::vector<std::string> may_run;
  // The user's name when empty.
  std::string password = {};

  void operator()(kev55::SecurityStore& store) const;
};

enum class DragSetting { On, Off, NoFile };

// A temporary working directory with its TOBRI.INI and security store, a user configuration folder
// with the desktop drag setting, a user cache folder for the record of checked stores, and a trace
// file; the program entry runs in it on the headless
// display. Every test starts from fresh login globals.
class ProgramFixture {
 public:
  ProgramFixture();
  ~ProgramFixture();

  std::filesystem::path Directory() const { return directory_.Path(); }
  // The security store that TOBRI.INI names unless a test writes another.
  std::filesystem::path StoreFile() const { return Directory() / "security.db"; }
  // Adds a user to a store with a cheap password hash (the name, unless a password is given) and
  // allows the user into the company.
  static void AddUser(kev55::SecurityStore& store, const kev55::NewUser& user,
                      const std::string& password = {}, const std::string& company = kDemoCompany);
  // Makes the store; without a filler, the demo store.
  void MakeStore(const std::function<void(kev55::SecurityStore&)>& fill = FillDemoStore);
  // Makes the demo's own store and TOBRI.INI with the demo's script and the built tobri-admin, as
  // the main command makes them for a person (real password hashes: each login takes a moment).
  void MakeDemoStore();
  void WriteIni(const std::string& text) const;
  void SetDragSetting(DragSetting setting) const;
  // The drag setting as the settings file holds it now, nullopt without a file.
  std::optional<int> DragSettingNow() const;

  // Starts the program entry with these arguments after the program's own name. A message box fails
  // the test unless the test allows them; `prepare` may script their answers first.
  enum class Messages { Unexpected, Allowed };
  rt::HeadlessProgram& Start(const std::vector<std::string>& arguments,
                             Messages messages = Messages::Unexpected,
                             const std::function<void(rt::HeadlessDisplay&)>& prepare = {});
  // The request that thread 1 holds when the program entry starts, as a caller of the frame
  // procedure may leave it; 0 unless set before Start.
  void SetRequest(std::uint8_t request) { request_ = request; }
  rt::HeadlessProgram& Program() { return *program_; }
  // Argument `position` as the program's own argument memory holds it now.
  std::string Argument(std::size_t position) const { return argv_.at(position); }
  // Closes the frame (when open) and waits for the program to end; answers its exit code.
  int Finish();

  std::vector<std::string> Trace() const { return trace_.Lines(); }
  // The trace lines without their time and thread columns.
  std::vector<std::string> TraceWords() const { return trace_.Words(); }
  // Whether a line of the trace, without its time and thread columns, begins with the words.
  bool Traced(std::string_view prefix) const;

  // The window of the procedure, waiting for it to open.
  rt::WindowId Window(std::string_view procedure);

 private:
  test_support::TempDirectory directory_;
  test_support::TraceCapture trace_;
  std::filesystem::path previous_directory_;
  std::vector<std::string> argument_texts_;
  std::vector<char*> argv_;
  std::uint8_t request_ = 0;
  std::unique_ptr<rt::HeadlessProgram> program_;
};

// The trace lines that begin with the words.
std::vector<std::string> Matching(const std::vector<std::string>& words, std::string_view prefix);

// The trace lines "`word` LIBRARY" of the suite's ten libraries, in the order the program
// initialises them.
std::vector<std::string> LibraryLines(std::string_view word);

}  // namespace tobri::testing
