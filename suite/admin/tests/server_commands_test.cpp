/*
 * Runs the built tobri-admin against a security store and compares its exit code, standard output
 * and standard error with the text expected. The commands that write and list run on both engines,
 * a file and a server, through one fixture that makes a place for each test; some tests then open
 * the same store in-process to see what the tool left there. The tests of foreign tables, of
 * upgrade and of passwords in connection strings need a server and return early without one. Tests
 * of a refusal look at the message and, where something could have been overwritten, at what is
 * still there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/text/codepage.h"
#include "platform/testing/table_rows.h"
#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using kev55::testing::Engine;
using test_support::PrintTo;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::OnStore;
using testing::RunAdmin;
using testing::StorePlace;

// A place for the test's store on one engine: the same commands are run on both.
class StoreOnEngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  // The engine comes from the test's parameter. A place that is not ready fails the test, unless
  // the test is already marked as skipped.
  void SetUp() override {
    place_.emplace(GetParam(), directory_.Path());
    if (!place_->Ready() && !IsSkipped()) FAIL() << "the store's place could not be made";
  }

  // Runs a command on the test's store that must succeed, and gives what it printed.
  std::string Ok(const std::string& command, const std::vector<std::string>& rest = {},
                 std::string_view input = {}) {
    const testing::RunResult result =
        RunAdmin(OnStore(command, *place_, rest), input, directory_.Path());
    // These are EXPECT because ASSERT returns without a value, and this function must give the
    // output back. The caller's own comparison therefore still runs after a failure. Standard
    // error must be empty too, so a command that succeeds with a warning fails here.
    EXPECT_EQ(result.exit_code, 0) << command << ": " << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  // The order of these members matters: cache_ takes its path from directory_ when it is made, and
  // members are destroyed in reverse, so the place goes before the folder it was given.
  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  std::optional<StorePlace> place_;
};

// The commands build on each other: the company, the application and the users are added before
// the commands that refer to them. The application is added as nomina and later named Nomina and
// NOMINA, and the listings show NOMINA each time, so the spelling given must not matter.
TEST_P(StoreOnEngineTest, EveryWriteAndListingWorksOnTheStore) {
  if (!place_->Ready()) return;
  const std::string created = Ok("create");
  if (GetParam() == Engine::Server) {
    // The connection string as libpq reads it, not as it was given.
    EXPECT_EQ(created, "created the security store on the server '" +
                           kev55::ConnectionStringShown(place_->ConnectionString()) + "'\n");
  }
  Ok("add-company", {"01", "Compañía Ñandú S.A.", "900123456-7", "--path", "/datos/01"});
  Ok("add-application", {"nomina", "--version", "1.0 Demo"});
  // The password comes from standard input as one line of UTF-8. The login below gives it without
  // the newline and in Windows-1252, so the tool must drop the one and convert the other.
  EXPECT_EQ(Ok("add-user", {"ana", "ADM", "--timer", "300", "--wallpaper", "0"}, "contraseña ñ\n"),
            "added user ana\n");
  Ok("add-user", {"beto", "USR"}, "beto\n");
  Ok("allow-company", {"ana", "01"});
  Ok("grant", {"beto", "Nomina", "Tobri:TreeApp", "--rights", "0,1,0,255"});
  Ok("set-rules", {"NOMINA", "Tobri:TreeApp", "1"});
  Ok("set-control-rule", {"NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "1", "D"});

  EXPECT_EQ(Ok("list", {"companies"}),
            "code\tname\tnit\tpath\tlibrary-path\n"
            "01\tCompañía Ñandú S.A.\t900123456-7\t/datos/01\t\n");
  // The row of beto shows the defaults, since no option was given for him: timer 0 and wallpaper
  // 1. The row of ana shows what was given, 300 and 0, and the company that allow-company added.
  EXPECT_EQ(Ok("list", {"users"}),
            "name\tgroup\ttimer\ttitle-style\twallpaper\thide-tree\tcompanies\n"
            "ana\tADM\t300\t\t0\t\t01\n"
            "beto\tUSR\t0\t\t1\t\t\n");
  // The procedure is asked for in lower case and is found and shown as it was granted. The rights
  // 0,1,0,255 fill the last four columns in that order, and 255 is kept as it is, not reduced to
  // 1.
  EXPECT_EQ(Ok("list", {"grants", "--procedure", "tobri:treeapp"}),
            "user\tapplication\tprocedure\tadd\tchange\tdelete\tview-only\n"
            "beto\tNOMINA\tTobri:TreeApp\t0\t1\t0\t255\n");
  EXPECT_EQ(Ok("list", {"control-rules"}),
            "application\tprocedure\tcontrol\tgroup\trestriction\tvisibility\n"
            "NOMINA\tTobri:TreeApp\t?Boton1\tUSR\t1\tD\n");

  // Reads the store without the tool, so that a mistake made alike in the tool's writing and
  // listing would still show.
  kev55::OpenedStore opened = place_->Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  const auto login =
      opened.Value()->VerifyLogin("ana", rt::Cp1252FromUtf8("contraseña ñ"), "01", "ADM", "NOMINA");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->company_name, rt::Cp1252FromUtf8("Compañía Ñandú S.A."));
  EXPECT_EQ(login->timer, 300);
  // The rule comes back as the restriction and the visibility joined: 1 and D give 1D.
  EXPECT_EQ(opened.Value()->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
}

TEST_P(StoreOnEngineTest, CheckReadsTheWholeStoreAndListsTheHashesToRenew) {
  if (!place_->Ready()) return;
  {
    // The block ends the test's own hold on the store before the tool opens it.
    kev55::OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    // The two users differ in the cost of their hashes: ana has the interactive cost and must not
    // be listed, beto has the test cost and must be.
    ASSERT_TRUE(
        created.Value()->AddUser({"ana", "ADM"}, "clave", kev55::HashCost::Interactive).Ok());
    ASSERT_TRUE(created.Value()->AddUser({"beto", "USR"}, "clave", kev55::HashCost::TestOnly).Ok());
  }
  const testing::RunResult result = RunAdmin(OnStore("check", *place_), "", directory_.Path());
  // A store that can be read but has hashes to renew still ends with 1, so a script can act on it.
  // The table goes to standard output and the count to standard error.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "user\treason\nbeto\tbelow today's parameters\n");
  EXPECT_EQ(result.err, "tobri-admin: 1 user needs a new password hash\n");
}

TEST_P(StoreOnEngineTest, CreateNeverMakesAStoreOverAnother) {
  if (!place_->Ready()) return;
  Ok("create");
  Ok("add-application", {"NOMINA"});
  const testing::RunResult again = RunAdmin(OnStore("create", *place_), "", directory_.Path());
  EXPECT_EQ(again.exit_code, 1);
  // The reason differs by engine: a file is refused because it exists, a schema because it holds
  // tables.
  EXPECT_THAT(again.err, HasSubstr(GetParam() == Engine::File
                                       ? "it exists already"
                                       : "its schema holds tables already; a store is made only "
                                         "in an empty one"));
  // The application added before the second create is still listed, so the refusal came before
  // anything was replaced. Its version is empty because none was given.
  EXPECT_EQ(Ok("list", {"applications"}), "code\tversion\nNOMINA\t\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, StoreOnEngineTest, kev55::testing::kBothEngines,
                         kev55::testing::EngineName);

class ServerStoreTest : public ::testing::Test {
 protected:
  testing::TempDirectory directory_;
  // Built from directory_, which must therefore be declared first.
  StorePlace place_{Engine::Server, directory_.Path()};
};

TEST_F(ServerStoreTest, CreateLeavesASchemaWithOtherTablesAsItIs) {
  if (!place_.Ready()) return;
  {
    // Puts a table of another program, with one row, into the schema before create runs.
    kev55::testing::OtherProgram other(place_);
    other.Save("CREATE TABLE notes (line text); INSERT INTO notes VALUES ('kept')");
  }
  const testing::RunResult result = RunAdmin(OnStore("create", place_), "", directory_.Path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("its schema holds tables already"));

  // Reading is refused as well, with a reason of its own: the schema has tables, but not those of
  // a security store.
  const testing::RunResult listed =
      RunAdmin(OnStore("list", place_, {"users"}), "", directory_.Path());
  EXPECT_EQ(listed.exit_code, 1);
  EXPECT_THAT(listed.err, HasSubstr("it is not a security store"));
  kev55::testing::OtherProgram other(place_);
  // The block raises an error unless notes still has its one row and is the only table of the
  // schema. One table left behind by create would make the second count 2.
  other.Run(
      "DO $$ BEGIN IF (SELECT count(*) FROM notes) <> 1 OR (SELECT count(*) FROM "
      "information_schema.tables WHERE table_schema = current_schema()) <> 1 THEN RAISE "
      "'the schema changed'; END IF; END $$");
}

// A store of the earlier format is refused by every other command until upgrade brings it to
// this one, once.
TEST_F(ServerStoreTest, UpgradeBringsAStoreOfFormat3ToThisOneOnce) {
  if (!place_.Ready()) return;
  // The earlier format's tables come from FirstFormatScript, with one company whose name must come
  // through the upgrade.
  kev55::testing::OtherProgram(place_).Save(
      kev55::server_schema::FirstFormatScript() +
      "INSERT INTO companies (code, name, nit) VALUES ('01', 'Vestana Demo S.A.', '9')");
  const testing::RunResult refused =
      RunAdmin(OnStore("list", place_, {"companies"}), "", directory_.Path());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_THAT(refused.err, HasSubstr("with tobri-admin upgrade"));

  const testing::RunResult upgraded = RunAdmin(OnStore("upgrade", place_), "", directory_.Path());
  ASSERT_EQ(upgraded.exit_code, 0) << upgraded.err;
  EXPECT_THAT(upgraded.out, HasSubstr("from format 3 to format 4\n"));
  // A second upgrade ends with 0 and says that nothing was changed, so repeating the command is no
  // error.
  const testing::RunResult again = RunAdmin(OnStore("upgrade", place_), "", directory_.Path());
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_THAT(again.out, HasSubstr("is of format 4 already; nothing was changed"));
  const testing::RunResult listed =
      RunAdmin(OnStore("list", place_, {"companies"}), "", directory_.Path());
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  EXPECT_THAT(listed.out, HasSubstr("Vestana Demo S.A."));
  const testing::RunResult trail = RunAdmin(OnStore("audit", place_), "", directory_.Path());
  EXPECT_THAT(trail.out, HasSubstr("admin write")) << "the upgrade is in the trail";
}

// One command line whose connection string holds a password. The words are placeholders because
// the schema and the file exist only once the test runs.
struct PasswordCall {
  const char* name;
  // "SERVER" stands for the connection string with a password, "FILE" for a store file.
  std::vector<std::string> arguments;
};

class PasswordInConnectionStringTest : public ::testing::TestWithParam<PasswordCall> {};

// The password is neither used nor shown: not in the message, not on standard output.
TEST_P(PasswordInConnectionStringTest, IsRefusedAndNeverShown) {
  const std::optional<test_support::TestServer> server = test_support::FindTestServer();
  if (!server) return;
  const test_support::TestSchema schema(*server);
  testing::TempDirectory directory;
  kev55::testing::CacheFolderScope cache(directory.Path() / "cache");
  const std::string file = (directory.Path() / "security.db").string();
  ASSERT_NO_FATAL_FAILURE(kev55::testing::FillSample(file));
  // The bytes before the command, compared again at the end: in the row that copies to the server
  // this file is the source.
  const std::string listed = kev55::testing::ReadBytes(file);

  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& word : arguments) {
    // The password is added as one more keyword of the connection string, so the message can hide
    // its value and still show the keyword.
    if (word == "SERVER") word = schema.ConnectionString() + " password=hunter2";
    if (word == "FILE") word = file;
  }
  const testing::RunResult result = RunAdmin(arguments, "clave\n", directory.Path());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("password=***"));
  EXPECT_THAT(result.err, HasSubstr("its connection string holds a password, which belongs in "
                                    "~/.pgpass or the file PGPASSFILE names"));
  EXPECT_THAT(result.err, Not(HasSubstr("hunter2")));
  EXPECT_EQ(kev55::testing::ReadBytes(file), listed);
  // The row that copies from the server names copy.db as its target; a refusal must come before
  // that file is made.
  EXPECT_FALSE(std::filesystem::exists(directory.Path() / "copy.db"));
}

// Copying stands here in both directions, so the password is refused whether the server is the
// source or the target.
INSTANTIATE_TEST_SUITE_P(
    Admin, PasswordInConnectionStringTest,
    ::testing::Values(PasswordCall{"Create", {"create", "--server", "SERVER"}},
                      PasswordCall{"AddUser", {"add-user", "--server", "SERVER", "ana", "ADM"}},
                      PasswordCall{"List", {"list", "--server", "SERVER", "users"}},
                      PasswordCall{"Check", {"check", "--server", "SERVER"}},
                      PasswordCall{"CopyToServer", {"copy", "FILE", "--to-server", "SERVER"}},
                      PasswordCall{"CopyFromServer",
                                   {"copy", "--from-server", "SERVER", "copy.db"}}),
    test_support::RowName);

}  // namespace
}  // namespace admin
