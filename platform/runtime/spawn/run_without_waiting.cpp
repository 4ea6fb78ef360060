#include "platform/runtime/spawn/run_without_waiting.h"

#include <spawn.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/runtime/spawn/child_reaper.h"
#include "platform/runtime/spawn/command_line.h"
#include "platform/runtime/spawn/program_lookup.h"
#include "platform/runtime/text/codepage.h"

namespace rt {
namespace {

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // Descriptors opened elsewhere in the process without close-on-exec must not leak into the
  // child: it keeps standard input, output and error only.
  int KeepStandardDescriptorsOnly() {
    return posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  const posix_spawn_file_actions_t* Get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // The caller may run with signals blocked or ignored (a window thread, an ignored SIGPIPE);
  // the child starts as a freshly run program would, with nothing blocked and every default.
  int UseDefaultSignals() {
    sigset_t nothing_blocked;
    sigemptyset(&nothing_blocked);
    sigset_t all_default;
    sigfillset(&all_default);
    sigdelset(&all_default, SIGKILL);
    sigdelset(&all_default, SIGSTOP);
    if (int error = posix_spawnattr_setsigmask(&attributes_, &nothing_blocked); error != 0) {
      return error;
    }
    if (int error = posix_spawnattr_setsigdefault(&attributes_, &all_default); error != 0) {
      return error;
    }
    return posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// The executable's directory does not change while it runs; reading /proc/self/exe costs more
// than a start should.
const std::string& OwnDirectoryOnce() {
  static const std::string directory = OwnDirectory();
  return directory;
}

// Runs on the reaper's thread: the converter's first use loads the code page's module.
void PrepareFirstStart() {
  try {
    static_cast<void>(Utf8FromCp1252("\x80"));
  } catch (const std::system_error&) {
    // The start that needs the converter reports the problem itself.
  }
  static_cast<void>(OwnDirectoryOnce());
}

Status Failure(std::string_view what, int error) {
  return Status::Failed(std::string(what) + ": " + std::generic_category().message(error));
}

Result<StartedProgram> Start(std::string name, std::optional<std::string> argument,
                             std::string path) {
  SpawnActions actions;
  SpawnAttributes attributes;
  if (int error = actions.KeepStandardDescriptorsOnly(); error != 0) {
    return Failure("cannot limit the descriptors of the program", error);
  }
  if (int error = attributes.UseDefaultSignals(); error != 0) {
    return Failure("cannot set the signals of the program", error);
  }

  std::vector<char*> argv{name.data()};
  if (argument) {
    argv.push_back(argument->data());
  }
  argv.push_back(nullptr);

  ChildReaper* reaper = nullptr;
  try {
    reaper = &ChildReaper::Running(&PrepareFirstStart);
  } catch (const std::system_error& error) {
    return Status::Failed("cannot start \"" + name + "\": no thread to reap it (" + error.what() +
                          ")");
  }

  pid_t pid = 0;
  if (int error =
          posix_spawn(&pid, path.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
      error != 0) {
    return Failure("cannot start \"" + path + "\"", error);
  }
  reaper->Watch(pid);
  return StartedProgram{pid, std::move(path)};
}

}  // namespace

void PrepareToRunPrograms() {
  try {
    ChildReaper::Running(&PrepareFirstStart);
  } catch (const std::system_error&) {
    // The first start tries again and reports it.
  }
}

Result<StartedProgram> RunWithoutWaiting(std::string_view command_line_cp1252) {
  const std::optional<CommandLine> parts = SplitCommandLine(command_line_cp1252);
  if (!parts) return Status::Failed("the command line names no program");
  std::string name;
  std::optional<std::string> argument;
  try {
    name = Utf8FromCp1252(parts->program);
    if (parts->argument) {
      argument = Utf8FromCp1252(*parts->argument);
    }
  } catch (const std::system_error& error) {
    return Status::Failed(std::string("cannot convert the command line: ") + error.what());
  }
  if (argument && argument->find('\0') != std::string::npos) {
    return Status::Failed("the argument for \"" + name + "\" holds a NUL byte");
  }

  const char* search_path = std::getenv("PATH");
  Result<std::string> found = FindProgram(name, OwnDirectoryOnce(), search_path ? search_path : "");
  if (!found.Ok()) return found.Outcome();
  return Start(std::move(name), std::move(argument), std::move(found).Value());
}

}  // namespace rt
