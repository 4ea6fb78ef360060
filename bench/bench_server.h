#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// A PostgreSQL server for a benchmark's security store, reached over its Unix socket.

namespace bench {

// A schema of its own on a server: the server that TOBRI_TEST_SERVER names (a folder that
// scripts/test_server.sh started), or else one that this object starts with that script in a fresh
// temporary folder. A server it started is stopped, and its folder removed, when the object goes,
// and also when the process ends without that (a crash, a signal): a watcher process stops it once
// this process's end of a pipe closes. The schema is dropped when the object goes. While it lives,
// PGPASSFILE names the server's password file (for a server of the environment's, a PGPASSFILE
// already set is kept).
class ServerSchema {
 public:
  ServerSchema();
  ~ServerSchema();
  ServerSchema(const ServerSchema&) = delete;
  ServerSchema& operator=(const ServerSchema&) = delete;

  // Empty when the server runs and the schema is made; otherwise why not.
  const std::string& Error() const { return error_; }
  // libpq's connection string of the server with the schema as its search path; no password.
  const std::string& ConnectionString() const { return schema_connection_string_; }

 private:
  std::string StartOwnServer();
  std::string UseServerIn(const std::string& folder);
  std::string MakeSchema();
  void DropSchema();
  void StopOwnServer();

  std::string error_;
  std::string folder_;
  std::string server_connection_string_;
  std::string schema_;
  std::string schema_connection_string_;
  // This process's end of the watcher's pipe, and the watcher; -1 without a server of its own.
  int watcher_pipe_ = -1;
  pid_t watcher_ = -1;
  // Whether PGPASSFILE was set here, and what it named before.
  bool password_file_set_ = false;
  std::optional<std::string> previous_password_file_;
};

}  // namespace bench
