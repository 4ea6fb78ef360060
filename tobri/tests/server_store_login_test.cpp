// The menu against a security store on a server, as every workstation of a site shares it: the
// login, the windows' lookups and the definitions an administrator saves are the server's.
#include <gtest/gtest.h>

#include "platform/testing/test_server.h"
#include "suite/kev55/store/security_store.h"
#include "tobri/resources/tree_window.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

class ServerStoreLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<test_support::TestServer> server = test_support::FindTestServer();
    if (!server) return;
    schema_.emplace(*server);
    kev55::OpenedStore created = kev55::SecurityStore::CreateOnServer(schema_->ConnectionString());
    ASSERT_TRUE(created.Ok()) << created.Error();
    FillDemoStore(*created.Value());
    Name(fixture_);
  }

  // The server in the fixture's TOBRI.INI.
  void Name(const ProgramFixture& fixture) const {
    fixture.WriteIni("[KEV55]\nServer=" + schema_->ConnectionString() + "\n");
  }

  std::optional<test_support::TestSchema> schema_;
  ProgramFixture fixture_;
};

TEST_F(ServerStoreLoginTest, TheAdminLogsInAndTheTreeShowsWhatTheServerGrants) {
  auto& program = fixture_.Start(kAdmin);
  ASSERT_TRUE(program.FindWindow("Tobri:Frame"));
  ASSERT_TRUE(program.FindWindow("Tobri:TreeApp"));
  EXPECT_EQ(Matching(fixture_.TraceWords(), "login accepted").size(), 1u);
  EXPECT_EQ(Matching(fixture_.TraceWords(),
                     "security store " + schema_->ConnectionString() + " on its server")
                .size(),
            1u);
  const auto checks = Matching(fixture_.TraceWords(), "security O_VERIFI admin");
  // The frame's and the tree window's checks of their own procedures, and one for each of the
  // catalogue's fourteen options.
  EXPECT_EQ(checks.size(), 2u + 14u) << "each checked on the server";
  for (const auto& check : checks) EXPECT_TRUE(check.ends_with("-> 1")) << check;
  EXPECT_EQ(fixture_.Finish(), 0);
}

TEST_F(ServerStoreLoginTest, AWrongPasswordIsRefusedAsAgainstAFile) {
  auto& program = fixture_.Start(Login("admin", "wrong"), ProgramFixture::Messages::Allowed);
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  EXPECT_EQ(program.Display().Messages().size(), 1u);
  EXPECT_EQ(Matching(fixture_.TraceWords(), "login refused").size(), 1u);
  EXPECT_EQ(fixture_.Finish(), 0);
}

bool DefinidosPorUsuarioDisabled(ProgramFixture& fixture) {
  auto& program = fixture.Start(kClerk);
  const std::optional<rt::WindowId> tree = program.FindWindow("Tobri:TreeApp");
  EXPECT_TRUE(tree);
  if (!tree) return false;
  const auto* button = program.Snapshot(*tree)->Control(kUserDefinedButton);
  EXPECT_NE(button, nullptr);
  const bool disabled = button != nullptr && button->disabled;
  EXPECT_EQ(fixture.Finish(), 0);
  return disabled;
}

// A definition saved on the server reaches the next opening of every workstation.
TEST_F(ServerStoreLoginTest, ADefinitionSavedOnTheServerReachesTheNextLogin) {
  EXPECT_TRUE(DefinidosPorUsuarioDisabled(fixture_)) << "the demo's rule for the clerk";
  {
    kev55::OpenedStore opened = kev55::SecurityStore::OpenOnServer(schema_->ConnectionString());
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    const kev55::ControlRuleEntry removed[] = {{"", "", "?Button1", "USR", "", ""}};
    const kev55::Status saved =
        opened.Value()->SaveDefinition(kDemoApplication, "Tobri:TreeApp", "1", removed);
    ASSERT_TRUE(saved.Ok()) << saved.Error();
  }
  ProgramFixture another_workstation;
  Name(another_workstation);
  EXPECT_FALSE(DefinidosPorUsuarioDisabled(another_workstation));
}

}  // namespace
}  // namespace tobri::testing
