// A store or a TOBRI.INI that the security library cannot use is the administrator's to mend: the
// login says what is wrong with it, in a message of its own, and standard error says it once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/testing/table_rows.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"
#include "tobri/tests/program_fixture.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

namespace fs = std::filesystem;

// A refused password and a store fault share this caption, so the tests tell them apart by the
// text.
constexpr char kCaption[] = "Ingreso al sistema";
// The part before the bar is the same for each fault; the row's reason is appended right after it.
// Accented letters are single bytes written as escapes, since the texts are compared byte for byte
// and are not UTF-8.
constexpr char kHeading[] = "No se puede abrir el almac\xE9n de seguridad|";

// Changes a store behind the security library's back. Opening without SQLITE_OPEN_CREATE makes a
// wrong path fail instead of leaving a new empty database there. The connection is closed before
// the program starts, so it is not this one that holds the file.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A way to spoil the set-up and what the program must say about it. The rows are initialised by
// position, so each has to spell out held, default or not, to reach reason.
struct Fault {
  const char* name;
  std::function<void(ProgramFixture&)> make;
  bool held = false;  // another program holds the store while the program starts
  const char* reason;
  std::string error_line;  // standard error's one line, or its beginning
};

class StoreFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(StoreFaultTest, ShowsItsOwnMessageAndTellsStandardErrorOnce) {
  const Fault& row = GetParam();
  ProgramFixture fixture;
  // A fatal assertion inside a helper only returns from that helper; this check is what ends the
  // test when the fault could not be made.
  ASSERT_NO_FATAL_FAILURE(row.make(fixture));
  std::optional<kev55::testing::OtherConnection> holder;
  // The holder comes after make, which creates the file it opens, and has to outlive Start,
  // because the store is opened during the login.
  if (row.held) holder.emplace(fixture.StoreFile(), kev55::testing::kHoldTheFile);

  ::testing::internal::CaptureStderr();
  auto& program = fixture.Start(kAdmin, ProgramFixture::Messages::Allowed);
  holder.reset();
  EXPECT_FALSE(program.FindWindow("Tobri:Frame"));
  const auto messages = program.Display().Messages();
  EXPECT_EQ(fixture.Finish(), 0);
  // Read after Finish, so that whatever the shutdown writes to standard error counts against the
  // one line as well.
  const std::string error = ::testing::internal::GetCapturedStderr();

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, kCaption);
  EXPECT_EQ(messages[0].icon, rt::MessageIcon::Hand);
  EXPECT_EQ(messages[0].text, std::string(kHeading) + row.reason);
  // The login was made as admin; a message about the store must not carry the user's name.
  EXPECT_EQ(messages[0].text.find("admin"), std::string::npos);
  // Some rows stop where a varying detail begins, so only the beginning is compared. A row ending
  // in a newline pins the whole output: with exactly one newline allowed below, nothing can follow
  // it.
  EXPECT_THAT(error, ::testing::StartsWith(row.error_line));
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  // To the trace a store fault is a refused login like one with a wrong password.
  EXPECT_EQ(Matching(fixture.TraceWords(), "login refused").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultTest,
    ::testing::Values(
        Fault{"NoIniFile",
              [](ProgramFixture& f) {
                f.MakeStore();
                // The store made above stays in place, so the missing INI file is the one thing
                // wrong.
                fs::remove(f.Directory() / "TOBRI.INI");
              },
              false,
              "No existe el archivo TOBRI.INI, que nombra el almac\xE9n de seguridad ([KEV55], "
              "Store=).",
              "tobri: security store not named: "},
        Fault{"NoStoreEntry",
              [](ProgramFixture& f) {
                f.MakeStore();
                // The section is there with some other entry, which sets this apart from a missing
                // file: the program has to look for Store= itself.
                f.WriteIni("[KEV55]\nOtro=1\n");
              },
              false, "TOBRI.INI no nombra el almac\xE9n de seguridad ([KEV55], Store=).",
              "tobri: security store not named in TOBRI.INI ([KEV55], Store=)\n"},
        Fault{"MissingStore", [](ProgramFixture&) {}, false, "El archivo security.db no existe.",
              "tobri: security store security.db: no such file\n"},
        Fault{"DamagedStore",
              [](ProgramFixture& f) {
                f.MakeStore();
                kev55::testing::DamageLastPage(f.StoreFile());
              },
              false,
              "El archivo security.db est\xE1 da\xF1"
              "ado.",
              "tobri: security store security.db: it is damaged"},
        Fault{"LockedStore", [](ProgramFixture& f) { f.MakeStore(); }, true,
              "Otro programa tiene bloqueado el archivo security.db.",
              "tobri: security store security.db: it is locked by another program\n"},
        Fault{"NewerFormat",
              [](ProgramFixture& f) {
                f.MakeStore();
                // One more than the format 4 the program reads. The tables stay as they were, so
                // the number alone must cause the refusal.
                RunSql(f.StoreFile(), "PRAGMA user_version = 5");
              },
              false, "El archivo security.db es de un formato que este programa no lee.",
              "tobri: security store security.db: it is a security store of format 5, this "
              "program reads format 4\n"},
        Fault{"AlteredTables",
              [](ProgramFixture& f) {
                f.MakeStore();
                // An added index alters no row of data, yet the store is refused: its schema has
                // to be the expected one, not merely contain it.
                RunSql(f.StoreFile(), "CREATE INDEX users_by_group ON users (user_group)");
              },
              false, "Las tablas del archivo security.db no son las de un almac\xE9n de seguridad.",
              "tobri: security store security.db: its tables are not those of a security "
              "store\n"},
        Fault{"NamedTwice",
              [](ProgramFixture& f) {
                f.MakeStore();
                // Store= names the good store just made, and still the login fails: neither entry
                // takes precedence over the other.
                f.WriteIni("[KEV55]\nStore=security.db\nServer=dbname=suite\n");
              },
              false,
              "TOBRI.INI nombra el almac\xE9n de seguridad dos veces ([KEV55], Store= y "
              "Server=): debe nombrar uno.",
              "tobri: security store named twice in TOBRI.INI ([KEV55], Store= and Server=): "
              "name one\n"},
        Fault{"UnreachableServer",
              [](ProgramFixture& f) {
                // To PostgreSQL's client library a host that begins with a slash is a directory of
                // Unix sockets. This one does not exist, so the connection fails without a name
                // lookup or any network.
                f.WriteIni("[KEV55]\nServer=host=/nonexistent/tobri port=1 dbname=suite\n");
              },
              false,
              "No se puede llegar al servidor del almac\xE9n de seguridad (host=/nonexistent/tobri "
              "port=1 dbname=suite).",
              "tobri: security store on the server 'host=/nonexistent/tobri port=1 dbname=suite': "
              "the server cannot be reached: "},
        Fault{"PasswordInTheServersString",
              [](ProgramFixture& f) {
                // The host is as unreachable as in the row above, but the complaint expected is
                // about the password, so the string must be judged before connecting. Both
                // expected texts show the password as three asterisks.
                f.WriteIni("[KEV55]\nServer=host=/nonexistent/tobri password=n0t-for-eyes\n");
              },
              false,
              "El servidor (password=*** host=/nonexistent/tobri) no da acceso al almac\xE9n de "
              "seguridad.",
              "tobri: security store on the server 'password=*** host=/nonexistent/tobri': its "
              "connection string holds a password, which belongs in ~/.pgpass or the file "
              "PGPASSFILE names, never in a setting\n"}),
    test_support::RowName);

// The counterpart of the faults above: the store is good and the user is at fault, so the text has
// no store heading and the administrator is told nothing on standard error.
TEST(StoreFault, AWrongPasswordKeepsItsOneMessageAndTellsStandardErrorNothing) {
  ProgramFixture fixture;
  fixture.MakeStore();
  ::testing::internal::CaptureStderr();
  auto& program = fixture.Start(Login("admin", "wrong"), ProgramFixture::Messages::Allowed);
  const auto messages = program.Display().Messages();
  EXPECT_EQ(fixture.Finish(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, kCaption);
  // The literal is broken after some escapes because a hex escape takes in every hex digit that
  // follows: unbroken, the letter a after \xF1 would be read as part of the number. \xE1 before an
  // l needs no break.
  EXPECT_EQ(messages[0].text,
            "El usuario, la contrase\xF1"
            "a o la compa\xF1\xED"
            "a no son v\xE1lidos.|Verifique "
            "sus datos de ingreso.");
}

}  // namespace
}  // namespace tobri::testing
