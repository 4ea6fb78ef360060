// The menu against a security store on a server, as every workstation of a site shares it: the
// login, the windows' lookups and the definitions an administrator saves are the server's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message.h"
#include "platform/testing/test_server.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/site_session.h"
#include "tobri/resources/frame_window.h"
#include "tobri/resources/tree_window.h"
#include "tobri/tests/list_rows.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

class ServerStoreLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<test_support::TestServer> server = test_support::FindTestServer();
    if (!server) return;
    schema_.emplace(*server);
    // The store is created and filled before TOBRI.INI names it. This connection goes out of scope
    // when SetUp returns, so each program opens the store on the server for itself.
    kev55::OpenedStore created = kev55::SecurityStore::CreateOnServer(schema_->ConnectionString());
    ASSERT_TRUE(created.Ok()) << created.Error();
    FillDemoStore(*created.Value());
    Name(fixture_);
  }

  // The server in the fixture's TOBRI.INI.
  void Name(const ProgramFixture& fixture) const {
    // Only Server= is written. An entry Store= beside it would name the store twice, which the
    // login refuses.
    fixture.WriteIni("[KEV55]\nServer=" + schema_->ConnectionString() + "\n");
  }

  // Declared before the fixture and so destroyed after it: the schema outlives any program that
  // still uses its tables.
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

// A request timeout that is not whole seconds from 1 to 300 is said once and not used: the menu
// works with the default.
TEST_F(ServerStoreLoginTest, AServerTimeoutOutOfItsRangeIsSaidAndTheDefaultUsed) {
  for (const auto& [value, why] : {std::pair<const char*, const char*>{"0", "out of range"},
                                   std::pair<const char*, const char*>{"cinco", "not a number"}}) {
    ProgramFixture fixture;
    fixture.WriteIni("[KEV55]\nServer=" + schema_->ConnectionString() + "\nServerTimeout=" + value +
                     "\n");
    auto& program = fixture.Start(kAdmin);
    EXPECT_TRUE(program.FindWindow("Tobri:TreeApp")) << value;
    EXPECT_EQ(Matching(fixture.TraceWords(), std::string("security [KEV55] ServerTimeout \"") +
                                                 value + "\" is " + why +
                                                 ": it is whole seconds from 1 to 300; 5 is used")
                  .size(),
              1u)
        << value;
    EXPECT_EQ(fixture.Finish(), 0);
  }
}

// A server that stops answering while the menu runs (its sessions stopped, as a frozen machine's
// would): a procedure check fails closed within the request timeout, the user is told once that
// the server is lost, the checks after it fail at once and tell nothing more, and once the server
// answers again so do the checks.
TEST_F(ServerStoreLoginTest, AFrozenServerIsToldOnceAndItsChecksFailClosedUntilItAnswers) {
  const std::string tag = "tobri_menu_" + std::to_string(::getpid());
  fixture_.WriteIni("[KEV55]\nServer=" + schema_->ConnectionString() + " application_name=" + tag +
                    "\nServerTimeout=1\n");
  auto& program = fixture_.Start(kAdmin, ProgramFixture::Messages::Allowed);
  ASSERT_TRUE(program.FindWindow("Tobri:TreeApp"));
  const auto offer_definition = [&] {
    program.Display().AnswerNext(rt::button::Yes);
    EXPECT_TRUE(program.PressKey(fixture_.Window("Tobri:TreeApp"), rt::key::AltF12));
  };
  const auto lost = [&] {
    std::size_t told = 0;
    for (const rt::MessageRequest& message : program.Display().Messages()) {
      told += message.caption == "Seguridad" &&
              message.text.starts_with("Se perdi\xF3 la conexi\xF3n con el servidor");
    }
    return told;
  };

  kev55::testing::StoppedSessions frozen(schema_->ConnectionString(), tag);
  offer_definition();
  EXPECT_FALSE(program.FindWindow("KEV045")) << "no grant while the server does not answer";
  EXPECT_EQ(lost(), 1u);
  offer_definition();
  EXPECT_EQ(lost(), 1u) << "told once";
  frozen.Resume();
  // Past the moment after a timeout in which the server is not asked again.
  ::usleep(1'200'000);
  offer_definition();
  EXPECT_TRUE(program.FindWindow("KEV045")) << "the grant answers again";
  EXPECT_EQ(lost(), 1u);
  EXPECT_EQ(Matching(fixture_.TraceWords(), "security server lost").size(), 1u);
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

// What a user meets after the login: the tree's rows, the state of its ruled button and of the
// frame's ruled menu entry, and the trail's login entry.
struct Seen {
  std::vector<std::string> rows;
  bool user_defined_hidden = false;
  bool user_defined_disabled = false;
  bool print_setup_disabled = false;  // or hidden

  friend bool operator==(const Seen&, const Seen&) = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << seen.rows.size() << " rows, button " << seen.user_defined_hidden << "/"
       << seen.user_defined_disabled << ", print setup " << seen.print_setup_disabled;
}

Seen SeenBy(ProgramFixture& fixture, const std::vector<std::string>& login) {
  Seen seen;
  auto& program = fixture.Start(login);
  const auto tree = program.Snapshot(fixture.Window("Tobri:TreeApp"));
  const auto frame = program.Snapshot(fixture.Window("Tobri:Frame"));
  seen.rows = RowTexts(*tree->Control(kTreeList));
  const auto* button = tree->Control(kUserDefinedButton);
  seen.user_defined_hidden = button == nullptr || button->hidden;
  seen.user_defined_disabled = button != nullptr && button->disabled;
  seen.print_setup_disabled = !frame->MenuEntryUsable(kPrintSetup);
  EXPECT_EQ(fixture.Finish(), 0);
  return seen;
}

// A site's workstations log in as members of the workstations' role, which reaches the store only
// through its functions: each demo user meets there what the same store on a file shows.
TEST_F(ServerStoreLoginTest, EachDemoUserMeetsOnTheWorkstationsRoleWhatAFileShows) {
  for (const std::vector<std::string>* login : {&kAdmin, &kClerk, &kGuest}) {
    ProgramFixture on_file;
    on_file.MakeStore();
    const Seen from_file = SeenBy(on_file, *login);
    ProgramFixture workstation;
    workstation.WriteIni("[KEV55]\nServer=" +
                         schema_->ConnectionStringAs(test_support::SiteRole::Workstation) + "\n");
    const Seen from_site = SeenBy(workstation, *login);
    EXPECT_EQ(from_site, from_file) << (*login)[0];
    EXPECT_FALSE(from_site.rows.empty()) << (*login)[0];
    EXPECT_EQ(Matching(workstation.TraceWords(), "login accepted").size(), 1u) << (*login)[0];
  }
  // The server wrote each login itself, with the session it came in.
  kev55::OpenedStore opened = kev55::SecurityStore::OpenOnServer(schema_->ConnectionString());
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  std::vector<kev55::AuditEntry> trail;
  ASSERT_TRUE(opened.Value()->ListAudit("", "", trail).Ok());
  std::vector<std::string> by_the_server;
  for (const kev55::AuditEntry& entry : trail) {
    if (entry.event == "login accepted" && entry.detail.starts_with("session tobri_ws")) {
      by_the_server.push_back(entry.user);
    }
  }
  EXPECT_EQ(by_the_server, (std::vector<std::string>{"admin", "clerk", "guest"}));
}

}  // namespace
}  // namespace tobri::testing
