/*
 * Gives a benchmark its own schema on a PostgreSQL server that is either already running or
 * started here through a script. The constructor gets the server, points PGPASSFILE at its
 * password file and then connects to make the schema; the first failure lands in error_ and skips
 * the later steps. The destructor undoes this in the order schema, server, environment, and each
 * step first checks whether there is something to undo, so a partial construction is undone too.
 */
#include "bench/bench_server.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

extern char** environ;

namespace bench {
namespace {

constexpr char kScript[] = TOBRI_BENCH_TEST_SERVER_SCRIPT;
constexpr char kBash[] = "/bin/bash";

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Runs the server script with its output on standard error, so that a benchmark's own output
// holds only its figures; true when it succeeded.
bool RunScript(const char* action, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  const char* argv[] = {kBash, kScript, action, folder.c_str(), nullptr};
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, kBash, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  // A signal can interrupt the wait while the script still runs, so only other errors count as
  // failure.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs statements without parameters; empty when they all ran, else why not.
std::string Execute(const std::string& connection_string, const std::string& statements) {
  // libpq normally returns a connection object even when connecting fails; it holds the error text
  // and still has to be finished.
  std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(connection_string.c_str()),
                                                          &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    return "cannot connect to the server (" + connection_string +
           "): " + PQerrorMessage(connection.get());
  }
  // PQexec runs statements sent together as one transaction and returns the last result, so when
  // CREATE SCHEMA fails, the DROP before it is rolled back too.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection.get(), statements.c_str()),
                                                       &PQclear);
  if (PQresultStatus(result.get()) == PGRES_COMMAND_OK) return {};
  return PQerrorMessage(connection.get());
}

}  // namespace

ServerSchema::ServerSchema() {
  const char* named = std::getenv("TOBRI_TEST_SERVER");
  error_ = named != nullptr && *named != '\0' ? UseServerIn(named) : StartOwnServer();
  if (error_.empty()) error_ = MakeSchema();
}

ServerSchema::~ServerSchema() {
  // The schema goes first, while the server still runs and PGPASSFILE still names its password
  // file.
  DropSchema();
  StopOwnServer();
  if (!password_file_set_) return;
  if (previous_password_file_) {
    setenv("PGPASSFILE", previous_password_file_->c_str(), 1);
  } else {
    unsetenv("PGPASSFILE");
  }
}

std::string ServerSchema::UseServerIn(const std::string& folder) {
  folder_ = folder;
  std::ifstream file(folder_ + "/conninfo");
  if (!std::getline(file, server_connection_string_) || server_connection_string_.empty()) {
    return "no server in " + folder_ + ": it has no conninfo";
  }
  // A server started here always gets its own password file; for a named server a non-empty
  // PGPASSFILE wins. An empty one counts as unset but is remembered, so the destructor restores it
  // as empty rather than removing it.
  if (watcher_ >= 0 || !IsSet("PGPASSFILE")) {
    if (const char* previous = std::getenv("PGPASSFILE")) previous_password_file_ = previous;
    setenv("PGPASSFILE", (folder_ + "/pgpass").c_str(), 1);
    password_file_set_ = true;
  }
  return {};
}

// The watcher ignores the signals that end a benchmark from its terminal, so that it outlives the
// benchmark to stop the server; it only reads, and then becomes the script's stop.
std::string ServerSchema::StartOwnServer() {
  char folder[] = "/tmp/tobri-bench-server.XXXXXX";
  if (mkdtemp(folder) == nullptr) return "cannot make a folder for the server";
  int ends[2];
  // Close-on-exec keeps the script, and a server it leaves running, from inheriting the write end;
  // a copy there would keep the watcher from seeing the pipe close.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    rmdir(folder);
    return "cannot make the server's watcher";
  }
  const char* stop[] = {kBash, kScript, "stop", folder, nullptr};
  watcher_ = fork();
  if (watcher_ == 0) {
    // Ignored signals stay ignored across execv, so the stop script is shielded as well.
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    // The watcher's own copy of the write end would keep its read from ever reaching the end.
    close(ends[1]);
    char byte;
    for (;;) {
      const ssize_t got = read(ends[0], &byte, 1);
      if (got == 0 || (got < 0 && errno != EINTR)) break;
    }
    close(ends[0]);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execv(kBash, const_cast<char**>(stop));
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and StopOwnServer reports the nonzero status.
    _exit(127);
  }
  close(ends[0]);
  if (watcher_ < 0) {
    close(ends[1]);
    rmdir(folder);
    return "cannot start the server's watcher";
  }
  // Recorded before the script runs, so that after a failed start the destructor still has the
  // watcher run the stop.
  watcher_pipe_ = ends[1];
  folder_ = folder;
  if (!RunScript("start", folder)) return std::string("the server does not start in ") + folder;
  return UseServerIn(folder);
}

std::string ServerSchema::MakeSchema() {
  // The process id keeps concurrent benchmarks apart: process 4321 uses bench_4321. A schema left
  // by an earlier process with the same id is dropped first. The name needs no SQL quoting.
  const std::string name = "bench_" + std::to_string(getpid());
  if (std::string problem = Execute(server_connection_string_,
                                    "SET client_min_messages = warning; DROP SCHEMA IF EXISTS " +
                                        name + " CASCADE; CREATE SCHEMA " + name);
      !problem.empty()) {
    return "cannot make schema " + name + ": " + problem;
  }
  // Set only after success, so that DropSchema does nothing when no schema was made.
  schema_ = name;
  schema_connection_string_ = server_connection_string_ + " options='-c search_path=" + name + "'";
  return {};
}

void ServerSchema::DropSchema() {
  if (schema_.empty()) return;
  if (const std::string problem =
          Execute(server_connection_string_,
                  "SET client_min_messages = warning; DROP SCHEMA " + schema_ + " CASCADE");
      !problem.empty()) {
    std::fprintf(stderr, "cannot drop schema %s: %s\n", schema_.c_str(), problem.c_str());
  }
}

void ServerSchema::StopOwnServer() {
  if (watcher_ < 0) return;
  // Closing the last write end makes the watcher's read return 0, which begins the stop; waiting
  // before this would hang.
  close(watcher_pipe_);
  int status = 0;
  while (waitpid(watcher_, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the server in %s did not stop cleanly\n", folder_.c_str());
  }
}

}  // namespace bench
