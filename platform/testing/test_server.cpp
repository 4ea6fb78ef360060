/*
 * Finds the PostgreSQL server that the environment names and carves out a schema or a database on
 * it for one test. FindTestServer turns the folder into a TestServer, whose connection string is
 * the base that the others extend by appending settings. TestSchema and TestDatabase keep a
 * TestServer of their own, open a short-lived connection to create their object and another in the
 * destructor to drop it. Trouble while creating is thrown as std::runtime_error; trouble while
 * dropping is recorded as a failure of the running test.
 */
#include "platform/testing/test_server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

namespace test_support {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Takes the connection while it is still open, since libpq keeps the message with it. The
// connection string holds no password, so a missing PGPASSFILE is a likely cause and the message
// names the file to use.
std::string ConnectionProblem(const TestServer& server, PGconn* connection) {
  std::string problem = "cannot connect to the test server (" + server.ConnectionString() +
                        "): " + PQerrorMessage(connection);
  if (!IsSet("PGPASSFILE")) {
    problem += "PGPASSFILE is not set; the server's password file is " +
               (server.Folder() / "pgpass").string();
  }
  return problem;
}

Connection Connect(const TestServer& server) {
  // PQconnectdb hands back an object for a failed attempt too, and that one must also be finished;
  // the unique_ptr sees to it when the throw below unwinds.
  Connection connection(PQconnectdb(server.ConnectionString().c_str()), &PQfinish);
  if (PQstatus(connection.get()) != CONNECTION_OK) {
    throw std::runtime_error(ConnectionProblem(server, connection.get()));
  }
  return connection;
}

// Runs statements without parameters; the answer is empty when they all ran, else why not.
std::string Execute(PGconn* connection, const std::string& statements) {
  // PQexec runs statements joined by semicolons as one transaction and stops at the first that
  // fails. TestSchema relies on this to drop and create in one call; CREATE DATABASE cannot run
  // that way.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, statements.c_str()),
                                                       &PQclear);
  // libpq reports a null result as a fatal error, so it takes the failure path and needs no test
  // of its own.
  const ExecStatusType status = PQresultStatus(result.get());
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return {};
  return PQerrorMessage(connection);
}

// Unique among the processes that share the server: tests run in processes of their own. A schema
// of the same name is one that a process of the same number left behind when it died.
std::string NewSchemaName() {
  // Schemas and databases draw on the same counter: in process 4711 the first name is t_4711_1,
  // the next t_4711_2. Lower-case letters, digits and underscores need no quoting in the SQL that
  // the names are pasted into.
  static std::atomic<int> counter = 0;
  return "t_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// The connection string's later settings replace its earlier ones.
std::string AsRole(const std::string& connection_string, SiteRole role) {
  return connection_string + " user=" + RoleName(role);
}

}  // namespace

const char* RoleName(SiteRole role) {
  return role == SiteRole::Workstation ? "tobri_ws" : "tobri_adm";
}

TestServer::TestServer(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::ifstream file(folder_ / "conninfo");
  // Just the first line is read. It must be in libpq's keyword=value form, because user, dbname
  // and options are later appended to it as further words.
  if (!std::getline(file, connection_string_) || connection_string_.empty()) {
    throw std::runtime_error("no test server in " + folder_.string() + ": it has no conninfo (" +
                             "the test command starts one: scripts/test_server.sh start <folder>)");
  }
}

std::string TestServer::ConnectionStringAs(SiteRole role) const {
  return AsRole(connection_string_, role);
}

std::string TestServer::PooledConnectionString() const {
  // Read at each call and not in the constructor, so that a server without a pooler still serves
  // the tests that connect directly.
  std::ifstream file(folder_ / "pooled_conninfo");
  std::string pooled;
  if (!std::getline(file, pooled) || pooled.empty()) {
    throw std::runtime_error("the test server in " + folder_.string() + " has no pooler in front");
  }
  return pooled;
}

std::optional<TestServer> FindTestServer() {
  std::optional<TestServer> server;
  if (!IsSet("TOBRI_TEST_SERVER")) {
    // FAIL and GTEST_SKIP contain a plain return, which a function with a result cannot hold, so
    // they sit in a lambda without one. They leave just the lambda; the empty optional is what
    // tells the caller to stop.
    [] {
      const char* why =
          "TOBRI_TEST_SERVER names no test server folder; CTest starts one for the tests that "
          "need it (scripts/test_server.sh start <folder>, then TOBRI_TEST_SERVER=<folder> and "
          "PGPASSFILE=<folder>/pgpass)";
      if (IsSet("TOBRI_TEST_SERVER_REQUIRED")) FAIL() << why;
      GTEST_SKIP() << why;
    }();
    return server;
  }
  // A folder that is named but has no usable conninfo is a failure, never a skip, even when the
  // test is run by hand.
  try {
    server.emplace(std::getenv("TOBRI_TEST_SERVER"));
  } catch (const std::runtime_error& error) {
    [&error] { FAIL() << error.what(); }();
  }
  return server;
}

TestSchema::TestSchema(const TestServer& server) : server_(server), name_(NewSchemaName()) {
  const Connection connection = Connect(server_);
  const std::string problem = Execute(
      connection.get(), "DROP SCHEMA IF EXISTS " + name_ + " CASCADE; CREATE SCHEMA " + name_);
  // The failed transaction leaves no new schema behind, which matters because the destructor does
  // not run after a throw from here.
  if (!problem.empty()) {
    throw std::runtime_error("cannot make schema " + name_ + " on the test server: " + problem);
  }
  // The option is applied as each session starts, so unqualified table names resolve to this
  // schema on every connection made with the string. The public schema is not on the path.
  connection_string_ = server_.ConnectionString() + " options='-c search_path=" + name_ + "'";
}

// Changes the login and nothing else: the schema belongs to the role that created it, and no
// rights on it are granted here.
std::string TestSchema::ConnectionStringAs(SiteRole role) const {
  return AsRole(server_.ConnectionString(), role) + " options='-c search_path=" + name_ + "'";
}

TestSchema::~TestSchema() {
  // An exception that left a destructor would end the whole test process, so a failed connection
  // is turned into a test failure.
  try {
    const Connection connection = Connect(server_);
    // A test that still holds a lock in the schema has left a connection open: say so rather than
    // wait for it.
    const std::string problem =
        Execute(connection.get(), "SET lock_timeout = '10s'; DROP SCHEMA " + name_ + " CASCADE");
    if (!problem.empty()) ADD_FAILURE() << "cannot drop schema " << name_ << ": " << problem;
  } catch (const std::runtime_error& error) {
    ADD_FAILURE() << "cannot drop schema " << name_ << ": " << error.what();
  }
}

// The initialisers build on each other, so server_, name_ and pooled_connection_string_ must stay
// declared in this order. A server without a pooler throws here, before anything is created on it.
TestDatabase::TestDatabase(const TestServer& server)
    : server_(server),
      name_(NewSchemaName()),
      pooled_connection_string_(server_.PooledConnectionString() + " dbname=" + name_) {
  // A database is made outside any transaction, so each statement goes on its own.
  const Connection connection = Connect(server_);
  // FORCE ends sessions that still sit in a leftover database; without it they would make the drop
  // fail.
  for (const std::string& statement :
       {"DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)", "CREATE DATABASE " + name_}) {
    if (const std::string problem = Execute(connection.get(), statement); !problem.empty()) {
      throw std::runtime_error("cannot make database " + name_ + " on the test server: " + problem);
    }
  }
  // An extension belongs to a single database, so pgcrypto needs a connection inside the new one;
  // the first connection is to the database that conninfo leads to.
  Connection inside(PQconnectdb(DirectConnectionString().c_str()), &PQfinish);
  if (PQstatus(inside.get()) != CONNECTION_OK) {
    throw std::runtime_error(ConnectionProblem(server_, inside.get()));
  }
  if (const std::string problem = Execute(inside.get(), "CREATE EXTENSION pgcrypto SCHEMA public");
      !problem.empty()) {
    throw std::runtime_error("cannot make pgcrypto in database " + name_ + ": " + problem);
  }
}

TestDatabase::~TestDatabase() {
  try {
    const Connection connection = Connect(server_);
    // The pooler may keep its own sessions in the database after the test's clients have gone, and
    // a database with sessions in it cannot be dropped without FORCE.
    const std::string problem =
        Execute(connection.get(), "DROP DATABASE " + name_ + " WITH (FORCE)");
    if (!problem.empty()) ADD_FAILURE() << "cannot drop database " << name_ << ": " << problem;
  } catch (const std::runtime_error& error) {
    ADD_FAILURE() << "cannot drop database " << name_ << ": " << error.what();
  }
}

std::string TestDatabase::ConnectionStringAs(SiteRole role) const {
  return AsRole(ConnectionString(), role);
}

std::string TestDatabase::DirectConnectionString() const {
  // The later dbname replaces one that conninfo may give.
  return server_.ConnectionString() + " dbname=" + name_;
}

}  // namespace test_support
