/*
 * Feeds the tool one bad command line or input after another and checks that each is refused in
 * the same manner: a set exit code, nothing on standard output and a single line on standard
 * error. The cases are rows of one table, and the test body runs once for each row. Before each
 * run the fixture builds a fresh store, and afterwards the user list is compared with the one that
 * SetUp left. A new case needs only a new row with a name of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/testing/table_rows.h"
#include "suite/admin/tests/tool_runner.h"

namespace admin {
namespace {

using test_support::PrintTo;

using testing::RunAdmin;

// The listing after SetUp. Added without options, ana has timer 0, wallpaper 1 and three empty
// fields, the last of which makes the line end in a tab.
constexpr char kUsersListed[] =
    "name\tgroup\ttimer\ttitle-style\twallpaper\thide-tree\tcompanies\n"
    "ana\tADM\t0\t\t1\t\t\n";

// One row of the table: what is run, what it reads and how it must end.
struct BadCall {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> arguments;  // "STORE" stands for the fixture's store
  const char* input;
  // 2 when the command line itself is refused, 1 when it was understood but the command could not
  // be done, such as for a missing store or a user who exists already.
  int exit_code;
  // A part of the expected message, found anywhere in the line, so a row quotes only the words
  // that matter to it.
  const char* message;
};

// A store with one user, ana, and the application NOMINA; every bad call must leave it so.
class BadCallTest : public ::testing::TestWithParam<BadCall> {
 protected:
  // Runs before every row. A fatal failure in here makes gtest skip the test body, so no row is
  // judged against a half-built store.
  void SetUp() override {
    // A file that exists but holds 4096 letters n instead of a database, for the row that lists
    // notes.txt as a store.
    std::ofstream(directory_.Path() / "notes.txt") << std::string(4096, 'n');
    // The store must be created first, as the other two commands write into it. Only add-user gets
    // input, the password for ana.
    for (const auto& [arguments, input] :
         std::vector<std::pair<std::vector<std::string>, const char*>>{
             {{"create", store_}, ""},
             {{"add-application", store_, "NOMINA"}, ""},
             {{"add-user", store_, "ana", "ADM"}, "ana\n"}}) {
      ASSERT_EQ(RunAdmin(arguments, input, directory_.Path()).exit_code, 0) << arguments.front();
    }
  }

  // Declared before store_, whose path is built from it. Rows that name none.db or notes.txt
  // without a folder rely on the tool being run in this directory.
  testing::TempDirectory directory_;
  std::string store_ = (directory_.Path() / "security.db").string();
};

TEST_P(BadCallTest, GivesOneClearLineAndAnErrorCodeAndChangesNothing) {
  const BadCall& call = GetParam();
  // A copy, because the row is constant and shared while the store's path differs with each
  // fixture.
  std::vector<std::string> arguments = call.arguments;
  // Replaces only arguments that equal STORE as a whole, so the word inside a longer argument
  // would stay as it is.
  std::replace(arguments.begin(), arguments.end(), std::string("STORE"), store_);

  const testing::RunResult result = RunAdmin(arguments, call.input, directory_.Path());
  // EXPECT throughout, so that one run reports the code, the output and the message together when
  // several of them differ.
  EXPECT_EQ(result.exit_code, call.exit_code);
  EXPECT_EQ(result.out, "");
  // Counting line ends holds the message to one line even when an argument that it quotes contains
  // a line end itself.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // Position 0 is the only place where this search can match, so the line must begin with the
  // tool's name.
  EXPECT_EQ(result.err.rfind("tobri-admin: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(call.message), std::string::npos) << result.err;

  // Shows a user who was added in spite of the refusal: a beto left behind would be an extra line.
  // It also proves that the store can still be opened and read.
  EXPECT_EQ(RunAdmin({"list", store_, "users"}, "", directory_.Path()).out, kUsersListed);
}

// Some rows are pairs that differ in one detail. Empty input gives "no password on standard
// input", as ReadLine meets the end before any byte, while a lone line end counts as a line and
// gives "a password may not be empty". Wallpaper 256 is one past the highest value. Rows naming a
// server end with code 2, so they are refused for their wording before any connection matters. In
// the last row the line end and the escape byte each turn into a question mark, so a, line end, b,
// escape, [2J is quoted as a?b?[2J.
INSTANTIATE_TEST_SUITE_P(
    Admin, BadCallTest,
    ::testing::Values(
        BadCall{"NoCommand", {}, "", 2, "no command given"},
        BadCall{"UnknownCommand", {"drop", "STORE"}, "", 2, "unknown command 'drop'"},
        BadCall{"MissingArguments",
                {"add-company", "STORE", "01"},
                "",
                2,
                "add-company needs <name> <nit>"},
        BadCall{"MissingStore", {"list"}, "", 2, "list needs <store> <kind>"},
        BadCall{"StoreMissing",
                {"list", "none.db", "users"},
                "",
                1,
                "security store none.db: no such file"},
        BadCall{"StoreNotADatabase", {"list", "notes.txt", "users"}, "", 1, "it is not a database"},
        BadCall{"CreateOverAStore", {"create", "STORE"}, "", 1, "it exists already"},
        BadCall{"DuplicateUser",
                {"add-user", "STORE", "ana", "USR"},
                "x\n",
                1,
                "the user exists already"},
        BadCall{"NoPasswordOnInput",
                {"add-user", "STORE", "beto", "USR"},
                "",
                1,
                "no password on standard input"},
        BadCall{"EmptyPassword",
                {"add-user", "STORE", "beto", "USR"},
                "\n",
                1,
                "a password may not be empty"},
        BadCall{"PasswordOption",
                {"add-user", "STORE", "beto", "USR", "--password", "x"},
                "x\n",
                2,
                "unknown option --password for add-user"},
        BadCall{"NegativeTimer",
                {"add-user", "STORE", "beto", "USR", "--timer", "-5"},
                "x\n",
                2,
                "--timer takes a whole number"},
        BadCall{"TimerNotANumber",
                {"add-user", "STORE", "beto", "USR", "--timer=12x"},
                "x\n",
                2,
                "--timer takes a whole number"},
        BadCall{"WallpaperTooBig",
                {"add-user", "STORE", "beto", "USR", "--wallpaper", "256"},
                "x\n",
                2,
                "--wallpaper takes a whole number from 0 to 255"},
        BadCall{"OptionTwice",
                {"add-user", "STORE", "beto", "USR", "--timer", "1", "--timer", "2"},
                "x\n",
                2,
                "option --timer is given twice"},
        BadCall{"ThreeRights",
                {"grant", "STORE", "ana", "NOMINA", "X", "--rights", "1,1,1"},
                "",
                2,
                "--rights takes four numbers"},
        BadCall{"RightOutOfRange",
                {"grant", "STORE", "ana", "NOMINA", "X", "--rights", "1,1,1,300"},
                "",
                2,
                "--rights takes four numbers"},
        BadCall{"RightsWithoutValue",
                {"grant", "STORE", "ana", "NOMINA", "X", "--rights"},
                "",
                2,
                "option --rights needs a value"},
        BadCall{
            "GrantToUnknownUser", {"grant", "STORE", "beto", "NOMINA", "X"}, "", 1, "no such user"},
        BadCall{"GrantInUnknownApplication",
                {"grant", "STORE", "ana", "CONTAB", "X"},
                "",
                1,
                "no such application"},
        BadCall{"AllowUnknownCompany",
                {"allow-company", "STORE", "ana", "01"},
                "",
                1,
                "no such company"},
        BadCall{"LongRulesFlag",
                {"set-rules", "STORE", "NOMINA", "X", "10"},
                "",
                1,
                "a rules flag is one character"},
        BadCall{"UnknownListKind",
                {"list", "STORE", "passwords"},
                "",
                2,
                "list shows companies, users, applications, grants, rules, control-rules, "
                "procedures or policy, not 'passwords'"},
        BadCall{"StoreFileAndServer",
                {"list", "STORE", "--server", "host=/nonexistent dbname=suite", "users"},
                "",
                2,
                "too many arguments for list: it takes <store> or --server, not both"},
        BadCall{"ServerAndStoreFileBeforeThePassword",
                {"add-user", "--server=host=/nonexistent", "STORE", "beto", "USR"},
                "x\n",
                2,
                "it takes <store> or --server, not both; the password is never taken from the "
                "command line"},
        BadCall{"NeitherStoreFileNorServer",
                {"add-application"},
                "",
                2,
                "add-application needs <store> <code>; <store> is a file, or --server "
                "'<connection string>' in its place"},
        BadCall{"ServerWithoutValue",
                {"list", "users", "--server"},
                "",
                2,
                "option --server needs a value"},
        BadCall{"ServerTwice",
                {"list", "--server", "dbname=a", "--server", "dbname=b", "users"},
                "",
                2,
                "option --server is given twice"},
        BadCall{"CopyWithoutDestination",
                {"copy", "STORE"},
                "",
                2,
                "copy needs <to>; <to> is a file, or --to-server '<connection string>' in its "
                "place"},
        BadCall{"CopyToAFileAndAServer",
                {"copy", "STORE", "other.db", "--to-server", "host=/nonexistent"},
                "",
                2,
                "too many arguments for copy: it takes <to> or --to-server, not both"},
        BadCall{"CopyFromAndToServersAndFiles",
                {"copy", "--from-server", "dbname=a", "--to-server", "dbname=b", "STORE", "x.db"},
                "",
                2,
                "it takes <from> or --from-server and <to> or --to-server, not both"},
        BadCall{"CopyOptionOfAnotherCommand",
                {"list", "--to-server", "dbname=a", "users"},
                "",
                2,
                "unknown option --to-server for list"},
        BadCall{"CopyOverTheSource", {"copy", "STORE", "STORE"}, "", 1, "it exists already"},
        BadCall{"CopyFromNoStore",
                {"copy", "none.db", "new.db"},
                "",
                1,
                "security store none.db: no such file"},
        BadCall{"ControlCharactersInAnArgument",
                {"list", "STORE", "a\nb\x1b[2J"},
                "",
                2,
                "not 'a?b?[2J'"}),
    test_support::RowName);

}  // namespace
}  // namespace admin
