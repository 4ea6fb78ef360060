/*
 * Checks the test server from the outside, through libpq connections of its own: that schemas keep
 * tests apart and are dropped, that the password stays out of connection strings, and that neither
 * the network nor other users reach the server. The fixture finds the server before each test. The
 * tests then connect with the strings that the server or a schema gives, and compare the answers
 * of SQL queries as text.
 */
#include "platform/testing/test_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/testing/temp_directory.h"

namespace test_support {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// PQconnectdb hands back an object even when the connection fails, so callers check PQstatus, and
// PQfinish must run in either case.
Connection Connect(const std::string& connection_string) {
  return Connection(PQconnectdb(connection_string.c_str()), &PQfinish);
}

// The first column of the first row of a query, or "(null)" for SQL's null.
std::string QueryValue(PGconn* connection, const std::string& query) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, query.c_str()), &PQclear);
  EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << PQerrorMessage(connection);
  if (PQntuples(result.get()) == 0) return "(no row)";
  // Must be asked before the value is read, since PQgetvalue gives an empty string for SQL's null.
  if (PQgetisnull(result.get(), 0, 0)) return "(null)";
  return PQgetvalue(result.get(), 0, 0);
}

// For statements that return no rows. A failed ASSERT leaves only this helper, not the test that
// called it.
void Execute(PGconn* connection, const std::string& statement) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, statement.c_str()),
                                                       &PQclear);
  ASSERT_EQ(PQresultStatus(result.get()), PGRES_COMMAND_OK) << PQerrorMessage(connection);
}

// The value a connection string gives a keyword, empty when it gives none.
std::string KeywordValue(const std::string& connection_string, const std::string& keyword) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
      PQconninfoParse(connection_string.c_str(), &error), &PQconninfoFree);
  EXPECT_NE(options, nullptr) << error;
  PQfreemem(error);
  // The array ends with an entry whose keyword is null; an option without a value has a null
  // `val`.
  for (PQconninfoOption* option = options.get(); option && option->keyword; ++option) {
    if (option->keyword == keyword && option->val) return option->val;
  }
  return {};
}

// The password that the server's password file holds: the last field of its one line.
std::string ServerPassword(const TestServer& server) {
  std::ifstream file(server.Folder() / "pgpass");
  std::string line;
  std::getline(file, line);
  // In "*:*:*:*:abc" the last colon is at 7, so the text from 8 on, "abc", is the answer.
  return line.substr(line.rfind(':') + 1);
}

class TestServerTest : public ::testing::Test {
 protected:
  // GoogleTest runs no test body after a skip or a fatal failure in SetUp, which is why the tests
  // use server_ without checking it.
  void SetUp() override { server_ = FindTestServer(); }

  std::optional<TestServer> server_;
};

std::string SchemaCount(PGconn* connection, const std::string& name) {
  return QueryValue(connection, "SELECT count(*) FROM pg_namespace WHERE nspname = '" + name + "'");
}

TEST_F(TestServerTest, TwoSchemasOfOneServerDoNotSeeEachOthersTables) {
  TestSchema first(*server_);
  // Kept outside the block, because the name is still needed once the schema is gone.
  std::string second_name;
  {
    TestSchema second(*server_);
    second_name = second.Name();
    EXPECT_NE(first.Name(), second.Name());
    // Both connections are declared after `second`, so they are destroyed, and closed, before its
    // destructor drops the schema.
    const Connection in_first = Connect(first.ConnectionString());
    const Connection in_second = Connect(second.ConnectionString());
    ASSERT_EQ(PQstatus(in_first.get()), CONNECTION_OK) << PQerrorMessage(in_first.get());
    ASSERT_EQ(PQstatus(in_second.get()), CONNECTION_OK) << PQerrorMessage(in_second.get());
    EXPECT_EQ(QueryValue(in_first.get(), "SELECT current_schema()"), first.Name());
    EXPECT_EQ(QueryValue(in_second.get(), "SELECT current_schema()"), second.Name());

    Execute(in_first.get(), "CREATE TABLE users (name TEXT)");
    Execute(in_second.get(), "CREATE TABLE grants (name TEXT)");
    // to_regclass looks the name up along the search path and gives null, not an error, when it
    // finds no table.
    EXPECT_EQ(QueryValue(in_first.get(), "SELECT to_regclass('users')::text"), "users");
    EXPECT_EQ(QueryValue(in_second.get(), "SELECT to_regclass('users')::text"), "(null)");
    EXPECT_EQ(QueryValue(in_first.get(), "SELECT to_regclass('grants')::text"), "(null)");
  }
  const Connection on_server = Connect(server_->ConnectionString());
  ASSERT_EQ(PQstatus(on_server.get()), CONNECTION_OK) << PQerrorMessage(on_server.get());
  EXPECT_EQ(SchemaCount(on_server.get(), second_name), "0") << "dropped when it went";
  EXPECT_EQ(SchemaCount(on_server.get(), first.Name()), "1");
}

TEST_F(TestServerTest, ConnectionStringsHoldNoPassword) {
  TestSchema schema(*server_);
  const std::string password = ServerPassword(*server_);
  // The length also gives the search below its meaning: an empty password would be found in every
  // string.
  ASSERT_GE(password.size(), 32u) << "a password made at random, long enough not to be guessed";
  for (const std::string& connection_string :
       {server_->ConnectionString(), schema.ConnectionString()}) {
    EXPECT_EQ(KeywordValue(connection_string, "password"), "") << connection_string;
    EXPECT_EQ(connection_string.find(password), std::string::npos) << connection_string;
  }
}

TEST_F(TestServerTest, OnlyThePasswordFileOfTheServerLetsAConnectionIn) {
  TempDirectory directory;
  const std::filesystem::path wrong_file = directory.Path() / "pgpass";
  {
    std::ofstream file(wrong_file);
    file << "*:*:*:*:not-the-password\n";
  }
  // libpq ignores a password file that the group or others may access. With wider permissions this
  // case would end in "no password supplied" instead of a failed authentication.
  std::filesystem::permissions(
      wrong_file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  struct Case {
    std::string what;
    std::filesystem::path password_file;
    bool accepted;
    std::string refusal;
  };
  const Case cases[] = {
      {"no password file", directory.Path() / "absent", false, "no password supplied"},
      {"a wrong password", wrong_file, false, "password authentication failed"},
      {"the server's password file", server_->Folder() / "pgpass", true, ""},
  };
  for (const Case& c : cases) {
    // The passfile option in the connection string takes precedence over PGPASSFILE, so each case
    // uses just the file it names.
    const Connection connection =
        Connect(server_->ConnectionString() + " passfile='" + c.password_file.string() + "'");
    const std::string error = PQerrorMessage(connection.get());
    EXPECT_EQ(PQstatus(connection.get()) == CONNECTION_OK, c.accepted) << c.what << ": " << error;
    // The accepted case has an empty refusal, which is found in any text, so this check bears only
    // on the refused ones.
    EXPECT_NE(error.find(c.refusal), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(TestServerTest, TheServerListensOnlyOnASocketThatOthersCannotReach) {
  const Connection connection = Connect(server_->ConnectionString());
  ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
  // With an empty listen_addresses PostgreSQL opens no TCP port and takes connections through its
  // Unix sockets alone.
  EXPECT_EQ(QueryValue(connection.get(), "SHOW listen_addresses"), "");
  const std::string host = KeywordValue(server_->ConnectionString(), "host");
  EXPECT_EQ(QueryValue(connection.get(), "SHOW unix_socket_directories"), host);

  struct stat socket_folder {};
  ASSERT_EQ(stat(host.c_str(), &socket_folder), 0) << host;
  // The mask 077 picks the permission bits of group and others: a folder of mode 0700 gives 0, one
  // of mode 0750 gives 050 and fails.
  EXPECT_EQ(socket_folder.st_mode & 077, 0u) << host << " is open to others";
}

}  // namespace
}  // namespace test_support
