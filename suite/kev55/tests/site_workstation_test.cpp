// The store's own code as a workstation of a site runs it: a session of the workstations' role
// (tobri_ws) opens the store, logs in through the server's functions and looks up and saves only
// with the ticket the server gave it, and what the server refuses is refused here too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/test_server.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/site_session.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::SiteRole;
using ::testing::HasSubstr;
using testing::kAdminPassword;
using testing::kClerkPassword;

class SiteWorkstationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    place_.emplace(testing::Engine::Server, directory_.Path());
    if (!place_->Ready()) {
      if (!IsSkipped()) FAIL() << "no test server";
      return;
    }
    OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_NO_FATAL_FAILURE(testing::FillSample(*created.Value()));
    ASSERT_TRUE(created.Value()->SetGrant("admin", "NOMINA", "KEV045", {1, 1, 1, 1}).Ok());
    ASSERT_TRUE(created.Value()->SetGrant("clerk", "NOMINA", "Tobri:Frame", {0, 0, 0, 1}).Ok());
  }

  // The store as the workstation opens it, with its notes kept.
  std::unique_ptr<SecurityStore> OpenAsWorkstation() {
    OpenedStore opened =
        SecurityStore::OpenOnServer(place_->ConnectionStringAs(SiteRole::Workstation));
    EXPECT_TRUE(opened.Ok()) << opened.Error();
    if (!opened.Ok()) return nullptr;
    opened.Value()->SetNotes([this](std::string_view note) { notes_.emplace_back(note); });
    return std::move(opened).Value();
  }

  std::string LastTrailEvent() {
    testing::SiteSession superuser(place_->ConnectionString());
    return superuser.One(
        "SELECT event || ' ' || user_name || ' ' || account || ' ' || detail"
        " FROM audit ORDER BY id DESC LIMIT 1");
  }

  testing::TempDirectory directory_;
  std::optional<testing::StorePlace> place_;
  std::vector<std::string> notes_;
};

TEST_F(SiteWorkstationTest, LogsInThroughTheServerAndLooksUpOnlyWithItsTicket) {
  const std::unique_ptr<SecurityStore> store = OpenAsWorkstation();
  ASSERT_NE(store, nullptr);
  // Before a login no ticket asks, and nothing is granted.
  EXPECT_FALSE(store->Grant("admin", "NOMINA", "Tobri:Frame"));

  const LoginAnswer answer = store->CheckLogin("admin", kAdminPassword, "01", "ADM", "NOMINA");
  ASSERT_EQ(answer.outcome, LoginOutcome::Accepted) << ::testing::PrintToString(notes_);
  ASSERT_TRUE(answer.values);
  EXPECT_EQ(answer.values->company_name, "Vestana Demo S.A.");
  EXPECT_EQ(answer.values->nit, "900123456-7");
  EXPECT_EQ(answer.values->timer, 500);
  EXPECT_EQ(answer.values->version, "1.0 Demo");
  EXPECT_THAT(LastTrailEvent(), HasSubstr("login accepted admin admin session tobri_ws"));

  EXPECT_EQ(store->Grant("admin", "nomina ", "tobri:frame"), (Rights{1, 2, 3, 4}));
  EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
  // The ticket's user asks, whoever the caller names: the admin has no grant of the clerk's.
  EXPECT_FALSE(store->Grant("clerk", "NOMINA", "Tobri:TreeApp"));
  std::vector<std::string> groups;
  ASSERT_TRUE(store->Groups(groups).Ok());
  EXPECT_THAT(groups, ::testing::ElementsAre("ADM", "USR"));
}

TEST_F(SiteWorkstationTest, AWrongPasswordIsRefusedAndCountedByTheServer) {
  const std::unique_ptr<SecurityStore> store = OpenAsWorkstation();
  ASSERT_NE(store, nullptr);
  const LoginAnswer answer = store->CheckLogin("admin", "not the password", "01", "ADM", "NOMINA");
  EXPECT_EQ(answer.outcome, LoginOutcome::Refused);
  EXPECT_FALSE(answer.values);
  EXPECT_THAT(LastTrailEvent(), HasSubstr("login refused admin  session tobri_ws"));
  testing::SiteSession superuser(place_->ConnectionString());
  EXPECT_EQ(superuser.One("SELECT count(*) FROM refused_logins WHERE user_name = 'admin'"), "1");
  EXPECT_FALSE(store->Grant("admin", "NOMINA", "Tobri:Frame")) << "no ticket after a refusal";
}

// The control rules are the ticket user's group's; the definition is the server's to refuse.
TEST_F(SiteWorkstationTest, TheServerRefusesADefinitionToAUserWithoutItsGrant) {
  const std::unique_ptr<SecurityStore> clerk = OpenAsWorkstation();
  ASSERT_NE(clerk, nullptr);
  ASSERT_EQ(clerk->CheckLogin("clerk", kClerkPassword, "01", "USR", "NOMINA").outcome,
            LoginOutcome::Accepted);
  EXPECT_EQ(clerk->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
  const ControlRuleEntry opened[] = {{"", "", "?Boton1", "USR", "", ""}};
  const Status refused = clerk->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", opened);
  EXPECT_FALSE(refused.Ok());
  EXPECT_EQ(refused.GetKind(), Fault::ReadOnly) << refused.Error();
  EXPECT_EQ(clerk->RulesFlag("NOMINA", "Tobri:TreeApp"), "1") << "nothing was saved";

  const std::unique_ptr<SecurityStore> admin = OpenAsWorkstation();
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(admin->CheckLogin("admin", kAdminPassword, "01", "ADM", "NOMINA").outcome,
            LoginOutcome::Accepted);
  const Status saved = admin->SaveDefinition("NOMINA", "Tobri:TreeApp", "0", opened);
  ASSERT_TRUE(saved.Ok()) << saved.Error();
  EXPECT_EQ(clerk->RulesFlag("NOMINA", "Tobri:TreeApp"), "0");
  EXPECT_EQ(clerk->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
  EXPECT_THAT(LastTrailEvent(), HasSubstr("definition saved  admin NOMINA Tobri:TreeApp flag 0"));
}

// A stand-in that answers as the store would but does not hold the user's keys cannot sign: a
// finish_login replaced by one that accepts every proof with a signature of its own making is
// refused by the workstation, which then holds no ticket.
TEST_F(SiteWorkstationTest, AnAcceptanceWithoutTheStoresSignatureIsRefused) {
  {
    testing::SiteSession superuser(place_->ConnectionString());
    const testing::SqlAnswer replaced = superuser.Run(
        "CREATE OR REPLACE FUNCTION finish_login(p_server_nonce bytea, p_client_nonce bytea,"
        " p_proof bytea) RETURNS TABLE (accepted boolean, server_signature bytea, ticket bytea,"
        " company_name text, nit text, data_path text, library_path text, timer bigint,"
        " title_style text, wallpaper bigint, version text, hide_tree text)"
        " LANGUAGE sql AS $$ SELECT true, sha256(p_proof), sha256(p_client_nonce), 'x', 'x', '',"
        " '', 0::bigint, '', 1::bigint, '', '' $$");
    ASSERT_TRUE(replaced.Ok()) << replaced.error;
  }
  const std::unique_ptr<SecurityStore> store = OpenAsWorkstation();
  ASSERT_NE(store, nullptr);
  const LoginAnswer answer = store->CheckLogin("admin", "any guess", "01", "ADM", "NOMINA");
  EXPECT_NE(answer.outcome, LoginOutcome::Accepted);
  EXPECT_FALSE(answer.values);
  EXPECT_THAT(notes_, ::testing::Contains("login refused: the store's signature is not its own"));
  EXPECT_FALSE(store->Grant("admin", "NOMINA", "Tobri:Frame"));
}

}  // namespace
}  // namespace kev55
