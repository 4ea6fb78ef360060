/*
 * Runs the tool's commands on a store file in a temporary directory and compares exit code,
 * standard output and standard error with exact texts. Tests that need a store begin with create
 * and fill it through further commands, later ones naming the users, companies and applications
 * that earlier ones made. Several then open the same file through SecurityStore, to see that a
 * login finds what the tool wrote. Handles on the store are closed before the tool runs on it
 * again.
 */
#include <gtest/gtest.h>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/tests/tool_runner.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin {
namespace {

using testing::RunAdmin;

class AdminToolTest : public ::testing::Test {
 protected:
  // Runs a command that must succeed, and gives what it printed.
  std::string Ok(const std::vector<std::string>& arguments, std::string_view input = {}) {
    // The checks are EXPECT and not ASSERT because ASSERT cannot be used in a function that
    // returns a value; after a failure the output is still returned, and the test goes on. The
    // argument list must not be empty, since its first word names the command in the message.
    const testing::RunResult result = RunAdmin(arguments, input, directory_.Path());
    EXPECT_EQ(result.exit_code, 0) << arguments.front() << ": " << result.err;
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  // Declared first because the two members below take their paths from it: members are made in
  // this order and destroyed in reverse, so the directory also outlasts the cache scope.
  testing::TempDirectory directory_;
  kev55::testing::CacheFolderScope cache_{directory_.Path() / "cache"};
  // Only a path: no file is there until a test runs create.
  std::string store_ = (directory_.Path() / "security.db").string();
};

// Each write ends with the whole check, recorded for the program, whose next opening then reads
// only what a login needs.
TEST_F(AdminToolTest, AfterEachWriteTheProgramOpensTheStoreWithoutItsWholeCheck) {
  // The order matters: allow-company and grant name the user, company and application that the
  // lines before them add.
  const std::vector<std::vector<std::string>> writes = {
      {"create", store_},
      {"add-company", store_, "01", "Uno", "1"},
      {"add-application", store_, "NOMINA"},
      {"add-user", store_, "ana", "ADM"},
      {"allow-company", store_, "ana", "01"},
      {"grant", store_, "ana", "NOMINA", "Tobri:Frame"},
      {"set-rules", store_, "NOMINA", "Tobri:Frame", "1"},
      {"set-control-rule", store_, "NOMINA", "Tobri:Frame", "?Boton1", "ADM", "1", "D"},
  };
  for (const std::vector<std::string>& write : writes) {
    // Every command is given the same input, though add-user is the one here that makes a user and
    // needs a password.
    Ok(write, "clave\n");
    // Opened inside the loop, so that the store is closed again before the next command writes to
    // it.
    const kev55::OpenedStore opened = kev55::SecurityStore::Open(store_);
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    EXPECT_FALSE(opened.Value()->CheckedWholeAtOpen()) << write.front();
  }
}

TEST_F(AdminToolTest, FillsAStoreThatTheProgramCanUseAndListsIt) {
  Ok({"create", store_});
  // One option has its value as the next word and the other after an equals sign; both forms must
  // be taken.
  Ok({"add-company", store_, "01", "Compañía Ñandú S.A.", "900123456-7", "--path", "/datos/01",
      "--library-path=/lib/01"});
  // Typed in small letters and listed below as NOMINA, as is the grant given for Nomina.
  Ok({"add-application", store_, "nomina", "--version", "1.0 Demo"});
  Ok({"add-user", store_, "ana", "ADM", "--timer", "300", "--wallpaper", "0", "--title-style", "2",
      "--hide-tree", "S"},
     "contraseña ñ\n");
  // The input ends in CR LF: reading stops at the line feed and then drops one carriage return, so
  // the stored password is the four letters alone. The last two logins of this test prove it.
  Ok({"add-user", store_, "beto", "USR"}, "beto\r\n");
  Ok({"allow-company", store_, "ana", "01"});
  Ok({"allow-company", store_, "beto", "01"});
  Ok({"grant", store_, "ana", "NOMINA", "Tobri:Frame"});
  // The four numbers are add, change, delete and view-only, in the order of the listing's columns.
  Ok({"grant", store_, "beto", "Nomina", "Tobri:TreeApp", "--rights", "0,1,0,255"});
  Ok({"set-rules", store_, "NOMINA", "Tobri:TreeApp", "1"});
  Ok({"set-control-rule", store_, "NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "1", "D"});

  EXPECT_EQ(Ok({"list", store_, "companies"}),
            "code\tname\tnit\tpath\tlibrary-path\n"
            "01\tCompañía Ñandú S.A.\t900123456-7\t/datos/01\t/lib/01\n");
  // beto was added without options, so his row shows the defaults: timer 0, wallpaper 1, and
  // nothing for title style and hide-tree.
  EXPECT_EQ(Ok({"list", store_, "users"}),
            "name\tgroup\ttimer\ttitle-style\twallpaper\thide-tree\tcompanies\n"
            "ana\tADM\t300\t2\t0\tS\t01\n"
            "beto\tUSR\t0\t\t1\t\t01\n");
  EXPECT_EQ(Ok({"list", store_, "applications"}), "code\tversion\nNOMINA\t1.0 Demo\n");
  // ana's grant named no rights and got 1 in all four columns.
  EXPECT_EQ(Ok({"list", store_, "grants"}),
            "user\tapplication\tprocedure\tadd\tchange\tdelete\tview-only\n"
            "ana\tNOMINA\tTobri:Frame\t1\t1\t1\t1\n"
            "beto\tNOMINA\tTobri:TreeApp\t0\t1\t0\t255\n");
  EXPECT_EQ(Ok({"list", store_, "rules"}),
            "application\tprocedure\tflag\nNOMINA\tTobri:TreeApp\t1\n");
  EXPECT_EQ(Ok({"list", store_, "control-rules"}),
            "application\tprocedure\tcontrol\tgroup\trestriction\tvisibility\n"
            "NOMINA\tTobri:TreeApp\t?Boton1\tUSR\t1\tD\n");

  // The program hands the store Windows-1252 texts, as the tool stored them.
  auto opened = kev55::SecurityStore::Open(store_);
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  // The tool was given the password in UTF-8, where ñ takes two bytes; in Windows-1252 it takes
  // one. This login succeeds only if the tool converted the password before hashing it.
  const auto login =
      opened.Value()->VerifyLogin("ana", rt::Cp1252FromUtf8("contraseña ñ"), "01", "ADM", "NOMINA");
  ASSERT_TRUE(login);
  EXPECT_EQ(login->company_name, rt::Cp1252FromUtf8("Compañía Ñandú S.A."));
  EXPECT_EQ(login->timer, 300);
  EXPECT_EQ(login->wallpaper, 0);
  EXPECT_TRUE(opened.Value()->VerifyLogin("beto", "beto", "01", "USR", "NOMINA"));
  EXPECT_FALSE(opened.Value()->VerifyLogin("beto", "beto\r", "01", "USR", "NOMINA"));
}

TEST_F(AdminToolTest, APasswordGivenAsAnArgumentIsRefusedAndNotUsed) {
  Ok({"create", store_});
  // Calls RunAdmin itself, since Ok would report the expected refusal as a failure. A usable
  // password waits on standard input, to show that the command does not fall back on it.
  const testing::RunResult result =
      RunAdmin({"add-user", store_, "beto", "USR", "hunter2"}, "other\n", directory_.Path());
  EXPECT_NE(result.exit_code, 0);
  EXPECT_EQ(result.err,
            "tobri-admin: too many arguments for add-user: the password is never taken from the "
            "command line; it is read from the terminal or standard input\n");
  // Holds the rule apart from the message's wording: an argument that may be a password must not
  // be repeated in an error.
  EXPECT_EQ(result.err.find("hunter2"), std::string::npos);
  // Only the header: the refusal came before any user was written.
  EXPECT_EQ(Ok({"list", store_, "users"}),
            "name\tgroup\ttimer\ttitle-style\twallpaper\thide-tree\tcompanies\n");
}

TEST_F(AdminToolTest, ListingUsersNeverShowsAHash) {
  Ok({"create", store_});
  Ok({"add-user", store_, "ana", "ADM"}, "secreto\n");
  const std::string listed = Ok({"list", store_, "users"});
  // Encoded Argon2 hashes begin with the algorithm's name, so this finds one in whatever column it
  // might appear.
  EXPECT_EQ(listed.find("argon2"), std::string::npos);
  EXPECT_EQ(listed.find("secreto"), std::string::npos);
}

TEST_F(AdminToolTest, ListsTheRulesOfOneProcedureAsTheyWereSet) {
  Ok({"create", store_});
  Ok({"add-application", store_, "NOMINA"});
  Ok({"set-rules", store_, "NOMINA", "Tobri:Frame", "1"});
  Ok({"set-rules", store_, "NOMINA", "Tobri:TreeApp", "1"});
  Ok({"set-control-rule", store_, "NOMINA", "Tobri:Frame", "?PrintSetup", "INV", "1", "D"});
  Ok({"set-control-rule", store_, "NOMINA", "Tobri:TreeApp", "?Button1", "USR", "1", ""});
  // The small s must come back as it was typed, both in the listing and in the store's answer
  // below.
  Ok({"set-control-rule", store_, "NOMINA", "Tobri:TreeApp", "?Button4", "USR", "2", "s"});

  // The filter ignores case, while the rows show the procedure as it was stored.
  EXPECT_EQ(Ok({"list", store_, "control-rules", "--procedure", "tobri:treeapp"}),
            "application\tprocedure\tcontrol\tgroup\trestriction\tvisibility\n"
            "NOMINA\tTobri:TreeApp\t?Button1\tUSR\t1\t\n"
            "NOMINA\tTobri:TreeApp\t?Button4\tUSR\t2\ts\n");
  EXPECT_EQ(Ok({"list", store_, "rules", "--procedure=Tobri:Frame"}),
            "application\tprocedure\tflag\nNOMINA\tTobri:Frame\t1\n");

  auto opened = kev55::SecurityStore::Open(store_);
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  // The answer is the restriction followed by the visibility: "1" and an empty text give "1", "2"
  // and "s" give "2s".
  EXPECT_EQ(opened.Value()->ControlRule("NOMINA", "Tobri:TreeApp", "?Button1", "USR"), "1");
  EXPECT_EQ(opened.Value()->ControlRule("NOMINA", "Tobri:TreeApp", "?Button4", "USR"), "2s");

  const testing::RunResult users =
      RunAdmin({"list", store_, "users", "--procedure", "Tobri:Frame"}, "", directory_.Path());
  // Here 2 marks a command line that asks for something the command does not offer; the check
  // command's findings end with 1.
  EXPECT_EQ(users.exit_code, 2);
  EXPECT_EQ(users.err,
            "tobri-admin: --procedure applies to grants, rules, control-rules and procedures, not "
            "to users\n");
}

TEST_F(AdminToolTest, ListsTheProceduresTheSecurityLibraryRegistered) {
  Ok({"create", store_});
  Ok({"add-application", store_, "NOMINA"});
  {
    // The inner block closes this handle before the tool lists the store.
    auto opened = kev55::SecurityStore::Open(store_);
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    // Entered out of order and with one application code in small letters; the listing must come
    // sorted by procedure, with the code in capitals.
    for (const kev55::ProcedureEntry& entry :
         {kev55::ProcedureEntry{"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"},
          kev55::ProcedureEntry{"nomina", rt::Cp1252FromUtf8("Año:Cierre"),
                                rt::Cp1252FromUtf8("Año_Cierre"), "ANO"},
          kev55::ProcedureEntry{"NOMINA", "Tobri:Frame", "Tobri_Frame", "TOBRI"}}) {
      ASSERT_TRUE(opened.Value()->RegisterProcedure(entry).Ok());
    }
  }
  EXPECT_EQ(Ok({"list", store_, "procedures"}),
            "application\tprocedure\tconverted\tprogram\n"
            "NOMINA\tAño:Cierre\tAño_Cierre\tANO\n"
            "NOMINA\tTobri:Frame\tTobri_Frame\tTOBRI\n"
            "NOMINA\tTobri:TreeApp\tTobri_TreeApp\tTOBRI\n");
  // Blanks at the end of the filter are ignored, as case is.
  EXPECT_EQ(Ok({"list", store_, "procedures", "--procedure", "TOBRI:TREEAPP  "}),
            "application\tprocedure\tconverted\tprogram\n"
            "NOMINA\tTobri:TreeApp\tTobri_TreeApp\tTOBRI\n");
}

TEST_F(AdminToolTest, EveryCommandExplainsItself) {
  const std::string overview = Ok({"--help"});
  for (const char* command :
       {"create", "add-company", "add-application", "add-user", "allow-company", "grant",
        "set-rules", "set-control-rule", "list", "check"}) {
    // The blanks on both sides make the name stand as a whole word at the start of an entry, so a
    // mention inside another word does not count.
    EXPECT_NE(overview.find(std::string("  ") + command + " "), std::string::npos) << command;
    const std::string help = Ok({command, "--help"});
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // help begins.
    EXPECT_EQ(help.rfind(std::string("Usage: tobri-admin ") + command + " <store>", 0), 0u) << help;
    EXPECT_NE(help.find(std::string("\n       tobri-admin ") + command +
                        " --server '<connection string>'"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("~/.pgpass"), std::string::npos) << help;
    EXPECT_EQ(Ok({"help", command}), help);
  }
  // copy is kept out of the loop because it names two stores: each may be a file or on a server,
  // which gives four usage lines.
  const std::string copy_usage =
      "Usage: tobri-admin copy <from> <to>\n"
      "       tobri-admin copy --from-server '<connection string>' <to>\n"
      "       tobri-admin copy <from> --to-server '<connection string>'\n"
      "       tobri-admin copy --from-server '<connection string>' --to-server '<connection "
      "string>'\n";
  EXPECT_EQ(Ok({"copy", "--help"}).rfind(copy_usage, 0), 0u);
  EXPECT_NE(overview.find("  copy "), std::string::npos);
}

}  // namespace
}  // namespace admin
