#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

// The login roles of a site's store that the test server makes (scripts/test_server.sh), beside
// its superuser: a workstation's, a member of tobri_menu, and an administrator's, a member of
// tobri_admin. The password file holds their passwords too.
enum class SiteRole { Workstation, Administrator };

// The role's name on the server: tobri_ws, tobri_adm.
const char* RoleName(SiteRole role);

// The throwaway PostgreSQL server that the test command starts for the tests that ask for it
// (scripts/test_server.sh): TOBRI_TEST_SERVER names its folder, whose `conninfo` holds the
// connection string, and PGPASSFILE names the password file that lets the tests in.
class TestServer {
 public:
  // Reads the connection string of the server in `folder`; throws std::runtime_error when the
  // folder holds none.
  explicit TestServer(std::filesystem::path folder);

  const std::filesystem::path& Folder() const { return folder_; }
  // libpq's connection string of the server, without any password.
  const std::string& ConnectionString() const { return connection_string_; }
  // The same as one of the site's roles.
  std::string ConnectionStringAs(SiteRole role) const;
  // The superuser's connection string through the pooler in front of the server (pgbouncer in
  // transaction mode, as a site's would be); throws std::runtime_error when there is none.
  std::string PooledConnectionString() const;

 private:
  std::filesystem::path folder_;
  std::string connection_string_;
};

// The server the environment names. Without one, a test run by hand is skipped, and one that the
// test command runs (which sets TOBRI_TEST_SERVER_REQUIRED) fails, each with a message that says
// why; the answer is then empty and the caller returns. For a test's body or its fixture's SetUp.
std::optional<TestServer> FindTestServer();

// A fresh, empty schema on the server for one test, so that the tables it makes are not seen by
// the tests beside it. It is dropped with everything in it when it goes; the test's own connections
// must be closed by then, since the drop waits for their locks.
class TestSchema {
 public:
  // Throws std::runtime_error when the server refuses it.
  explicit TestSchema(const TestServer& server);
  ~TestSchema();
  TestSchema(const TestSchema&) = delete;
  TestSchema& operator=(const TestSchema&) = delete;

  const std::string& Name() const { return name_; }
  // The server's connection string with this schema as the search path.
  const std::string& ConnectionString() const { return connection_string_; }
  // The same as one of the site's roles.
  std::string ConnectionStringAs(SiteRole role) const;

 private:
  TestServer server_;
  std::string name_;
  std::string connection_string_;
};

// A fresh database on the server for one test, reached through the server's pooler as a site's
// workstations reach theirs: a pooler in transaction mode passes no session setting, so the store
// is the database's public schema, where pgcrypto is made too. It is dropped with everything in it
// when it goes, the sessions still in it ended.
class TestDatabase {
 public:
  // Throws std::runtime_error when the server refuses it or has no pooler.
  explicit TestDatabase(const TestServer& server);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& Name() const { return name_; }
  // Through the pooler, as the superuser or one of the site's roles.
  const std::string& ConnectionString() const { return pooled_connection_string_; }
  std::string ConnectionStringAs(SiteRole role) const;
  // Straight to the server, past the pooler.
  std::string DirectConnectionString() const;

 private:
  TestServer server_;
  std::string name_;
  std::string pooled_connection_string_;
};

}  // namespace test_support
