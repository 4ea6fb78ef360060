/*
 * Tests the grants command against a store on the test server. The roles' rights are taken away,
 * the command's output is run as SQL, and a connection with the workstations' role shows whether
 * the rights came back. The expected statements are built from the server's current schema, since
 * its name is not fixed here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/tests/site_session.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using kev55::testing::Engine;
using kev55::testing::SiteSession;
using ::testing::HasSubstr;
using testing::RunAdmin;
using ::testing::StartsWith;
using testing::StorePlace;

class GrantsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    place_.emplace(Engine::Server, directory_.Path());
    // A place that is not ready is accepted only when the test has been marked as skipped;
    // otherwise the missing server is a failure, so that these tests cannot pass without having
    // run.
    if (!place_->Ready() && !IsSkipped()) FAIL() << "no test server";
  }

  testing::RunResult Grants() {
    return RunAdmin({"grants", "--server", place_->ConnectionString()}, "", directory_.Path());
  }

  // Whether the workstations' role may begin a login.
  bool WorkstationBegins() {
    // Asks only whether the role may run the function. The store has no users, yet the call must
    // succeed once the rights are back, so the result says nothing about a login being accepted.
    SiteSession workstation(place_->ConnectionStringAs(test_support::SiteRole::Workstation));
    return workstation.Run("SELECT * FROM begin_login('admin', '01', 'NOMINA', 'ADM', 'caja')")
        .Ok();
  }

  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  // Optional because it is made in SetUp, where a missing server can still skip or fail the test.
  std::optional<StorePlace> place_;
};

// A store whose roles lost their rights gets them back from the statements, run as they are
// printed but for the roles, which the test server has made already.
TEST_F(GrantsCommandTest, PrintsTheStatementsThatGiveTheRolesTheirRights) {
  if (!place_->Ready()) return;
  ASSERT_EQ(
      RunAdmin({"create", "--server", place_->ConnectionString()}, "", directory_.Path()).exit_code,
      0);
  // The schema's name becomes part of the statement's text, so the server quotes it first.
  kev55::testing::OtherProgram(*place_).Run(
      "REVOKE ALL ON ALL FUNCTIONS IN SCHEMA " +
      SiteSession(place_->ConnectionString()).One("SELECT quote_ident(current_schema())") +
      " FROM tobri_menu, tobri_admin");
  // Without this check, a REVOKE that changed nothing would let the last expectation pass whatever
  // the command printed.
  ASSERT_FALSE(WorkstationBegins());

  const testing::RunResult result = Grants();
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(result.out, StartsWith("-- "));
  // Taken unquoted, because the expected texts add their own quotes; the sequence's line has none,
  // which fits a name that needs no quoting.
  const std::string schema = SiteSession(place_->ConnectionString()).One("SELECT current_schema()");
  for (const std::string& statement :
       {std::string("CREATE ROLE tobri_owner NOLOGIN;\n"),
        std::string("CREATE ROLE tobri_menu NOLOGIN;\n"),
        std::string("CREATE ROLE tobri_admin NOLOGIN;\n"),
        "GRANT USAGE ON SEQUENCE " + schema + ".audit_id_seq TO tobri_admin;\n",
        "GRANT SELECT, INSERT ON TABLE \"" + schema + "\".\"audit\" TO tobri_admin;\n",
        "GRANT EXECUTE ON FUNCTION \"" + schema + "\".\"prune_audit\"(text) TO tobri_admin;\n",
        "ALTER SCHEMA \"" + schema + "\" OWNER TO tobri_owner;\n"}) {
    EXPECT_THAT(result.out, HasSubstr(statement));
  }
  EXPECT_THAT(result.out, ::testing::Not(HasSubstr("ON TABLE \"" + schema + "\".\"tickets\" TO")))
      << "no role but the owner reaches the tables only the functions use";

  std::istringstream lines(result.out);
  std::string statements;
  for (std::string line; std::getline(lines, line);) {
    // CREATE ROLE fails for a role that exists, and roles belong to the whole server, not to one
    // schema. Dropping single lines is enough because each of these statements fills one line;
    // getline removes the line end, so it is put back.
    if (!line.starts_with("CREATE ROLE ")) statements += line + "\n";
  }
  kev55::testing::OtherProgram(*place_).Run(statements);
  EXPECT_TRUE(WorkstationBegins());
}

// Without a server the command is refused as a wrong command line, with 2, and prints no
// statements that could be run by mistake.
TEST_F(GrantsCommandTest, NeedsAServer) {
  const testing::RunResult result = RunAdmin({"grants"}, "", directory_.Path());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.err,
            "tobri-admin: grants needs --server '<connection string>' (see tobri-admin --help)\n");
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace admin
