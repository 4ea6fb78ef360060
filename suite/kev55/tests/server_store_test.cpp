// What only a store on a server meets: a server that cannot be reached or that wants a password, a
// schema that holds something else, a session that may only read, a connection that the server
// ends in the middle of a window's opening.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/table_rows.h"
#include "platform/testing/test_server.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/store_snapshot.h"
#include "suite/kev55/tests/site_session.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// A schema of the test's own on the test server, and another program's connection to it.
class ServerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    place_.emplace(testing::Engine::Server, directory_.Path());
    if (!place_->Ready() && !IsSkipped()) FAIL() << "no test server";
  }

  void MakeSampleStore() {
    OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_NO_FATAL_FAILURE(testing::FillSample(*created.Value()));
  }

  // The schema's connection string with more settings; later ones replace earlier ones.
  std::string With(const std::string& more) const {
    return place_->ConnectionString() + " " + more;
  }

  test_support::TempDirectory directory_;
  std::optional<testing::StorePlace> place_;
};

struct UnopenableSchema {
  const char* name;
  bool sample_store;  // the sample store is made first
  const char* change;
  OpenFault fault;
  const char* why;
};

class UnopenableSchemaTest : public ServerStoreTest,
                             public ::testing::WithParamInterface<UnopenableSchema> {};

TEST_P(UnopenableSchemaTest, IsRefusedWithItsReason) {
  const UnopenableSchema& row = GetParam();
  if (row.sample_store) {
    ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  }
  if (*row.change != '\0') {
    testing::OtherProgram(*place_).Run(row.change);
  }
  const OpenedStore opened = place_->Open();
  ASSERT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), row.fault);
  EXPECT_THAT(opened.Error(), HasSubstr(row.why));
  EXPECT_THAT(opened.Error(), HasSubstr("security store on the server '"));
}

INSTANTIATE_TEST_SUITE_P(
    Server, UnopenableSchemaTest,
    ::testing::Values(
        UnopenableSchema{"EmptySchema", false, "", OpenFault::Missing,
                         "its schema holds no security store"},
        UnopenableSchema{"AnotherProgramsTables", false, "CREATE TABLE invoices (n integer)",
                         OpenFault::NotAStore, "it is not a security store"},
        UnopenableSchema{"AnotherProgramsMark", true, "UPDATE store_format SET application_id = 7",
                         OpenFault::NotAStore, "it is not a security store"},
        UnopenableSchema{"TwoMarks", true, "INSERT INTO store_format SELECT * FROM store_format",
                         OpenFault::NotAStore, "it is not a security store"},
        UnopenableSchema{"LaterFormat", true, "UPDATE store_format SET version = 5",
                         OpenFault::OtherFormat,
                         "it is a security store of format 5, this program reads format 4"},
        UnopenableSchema{"AddedColumn", true, "ALTER TABLE users ADD COLUMN note text",
                         OpenFault::AlteredTables, "its tables are not those of a security store"},
        UnopenableSchema{"ChangedType", true, "ALTER TABLE users ALTER COLUMN timer TYPE integer",
                         OpenFault::AlteredTables, "its tables are not those of a security store"},
        UnopenableSchema{"DroppedTable", true, "DROP TABLE procedures", OpenFault::AlteredTables,
                         "its tables are not those of a security store"},
        UnopenableSchema{"Trigger", true,
                         "CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS"
                         " $$BEGIN RETURN NEW; END$$;"
                         "CREATE TRIGGER keep BEFORE UPDATE ON users FOR EACH ROW"
                         " EXECUTE FUNCTION keep()",
                         OpenFault::AlteredTables, "its tables are not those of a security store"},
        UnopenableSchema{"TrailsTriggerDropped", true, "DROP TRIGGER audit_kept ON audit",
                         OpenFault::AlteredTables, "its tables are not those of a security store"},
        UnopenableSchema{"TrailsTriggerDisabled", true,
                         "ALTER TABLE audit DISABLE TRIGGER audit_kept", OpenFault::AlteredTables,
                         "its tables are not those of a security store"},
        UnopenableSchema{"Rule", true,
                         "CREATE RULE quiet AS ON DELETE TO grants DO INSTEAD NOTHING",
                         OpenFault::AlteredTables, "its tables are not those of a security store"}),
    test_support::RowName);

struct RefusedConnection {
  const char* name;
  const char* more;  // added to the schema's connection string; "" for a server that is not there
  OpenFault fault;
  const char* why;
};

class RefusedConnectionTest : public ServerStoreTest,
                              public ::testing::WithParamInterface<RefusedConnection> {};

TEST_P(RefusedConnectionTest, IsRefusedWithItsReasonAndNoSecret) {
  const RefusedConnection& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string connection =
      *row.more != '\0' ? With(row.more) : "host=" + directory_.Path().string() + " port=1";
  const OpenedStore opened = SecurityStore::OpenOnServer(connection);
  ASSERT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), row.fault);
  EXPECT_THAT(opened.Error(), HasSubstr(row.why));
  EXPECT_THAT(opened.Error(), Not(HasSubstr("n0t-for-eyes")));
  EXPECT_THAT(ConnectionStringShown(connection), Not(HasSubstr("n0t-for-eyes")));
}

INSTANTIATE_TEST_SUITE_P(
    Server, RefusedConnectionTest,
    ::testing::Values(
        RefusedConnection{"PasswordInTheString", "password=n0t-for-eyes", OpenFault::Denied,
                          "holds a password, which belongs in ~/.pgpass"},
        RefusedConnection{"NoPasswordFile", "passfile=/dev/null", OpenFault::Denied,
                          "asks for a password that neither ~/.pgpass nor PGPASSFILE gives"},
        RefusedConnection{"UnreadableString", "port='n0t-for-eyes", OpenFault::Failed,
                          "its connection string cannot be read"},
        RefusedConnection{"NoServerThere", "", OpenFault::Unreachable,
                          "the server cannot be reached"}),
    test_support::RowName);

// A multi-host string's refusal names what each host answered, not only the first.
TEST_F(ServerStoreTest, AStringOfSeveralHostsThatNoneAnswersNamesEachOne) {
  const std::string first = (directory_.Path() / "first").string();
  const std::string second = (directory_.Path() / "second").string();
  const OpenedStore opened =
      SecurityStore::OpenOnServer("host=" + first + "," + second + " port=1");
  ASSERT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), OpenFault::Unreachable);
  EXPECT_THAT(opened.Error(), AllOf(HasSubstr(first), HasSubstr(second)));
}

// A server that refuses the login is reported as such, not as one out of reach.
TEST_F(ServerStoreTest, AWrongPasswordOfTheServersIsARefusedLoginNotAServerOutOfReach) {
  const std::filesystem::path file = directory_.Path() / "wrong.pgpass";
  {
    std::ofstream pgpass(file);
    pgpass << "*:*:*:*:not the password\n";
  }
  std::filesystem::permissions(
      file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const OpenedStore opened =
      SecurityStore::OpenOnServer(place_->ConnectionString() + " passfile=" + file.string());
  ASSERT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), OpenFault::Denied);
  EXPECT_THAT(opened.Error(), HasSubstr("the server refuses the login: "));
  EXPECT_THAT(opened.Error(), HasSubstr("password authentication failed"));
}

// A session that cannot write the store (a standby's, or one that the DBA made read-only) cannot
// record a login, and a server's store decides no login it cannot record: refused, and why.
TEST_F(ServerStoreTest, ALoginThatCannotBeRecordedIsRefused) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  OpenedStore opened = SecurityStore::OpenOnServer(With(
      "options='-c search_path=" + place_->SchemaName() + " -c default_transaction_read_only=on'"));
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  testing::NoteRecorder notes;
  opened.Value()->SetNotes(notes.Taker());
  const LoginAnswer answer =
      opened.Value()->CheckLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA");
  EXPECT_EQ(answer.outcome, LoginOutcome::Fault);
  EXPECT_FALSE(answer.values);
  EXPECT_THAT(answer.trail_failure, HasSubstr("the login cannot be recorded"));
  EXPECT_THAT(answer.trail_failure, HasSubstr("read-only transaction"));
}

TEST_F(ServerStoreTest, APasswordInAUriIsRefusedAndShownHidden) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string uri = "postgresql://someone:n0t-for-eyes@localhost/suite";
  const OpenedStore opened = SecurityStore::OpenOnServer(uri);
  ASSERT_FALSE(opened.Ok());
  EXPECT_EQ(opened.GetKind(), OpenFault::Denied);
  EXPECT_THAT(opened.Error(), Not(HasSubstr("n0t-for-eyes")));
  EXPECT_THAT(ConnectionStringShown(uri), HasSubstr("password=***"));
}

struct HeldTable {
  const char* name;
  const char* table;
};

class HeldTableTest : public ServerStoreTest, public ::testing::WithParamInterface<HeldTable> {};

// An administrator's change of the tables holds them whole; an opening waits a moment for it,
// whether it meets the lock as it reads the format's mark or as it prepares its lookups.
TEST_P(HeldTableTest, AStoreWhoseTablesAnotherSessionHoldsIsRefusedAsLocked) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  {
    testing::OtherProgram holder(*place_);
    holder.Run("BEGIN; LOCK TABLE " + std::string(GetParam().table) + " IN ACCESS EXCLUSIVE MODE");
    const OpenedStore opened = place_->Open();
    ASSERT_FALSE(opened.Ok());
    EXPECT_EQ(opened.GetKind(), OpenFault::Locked);
    EXPECT_THAT(opened.Error(), HasSubstr("it is locked by another program"));
    EXPECT_THAT(opened.Error(), HasSubstr("lock timeout"));
  }
  EXPECT_TRUE(place_->Open().Ok()) << "it opens once the lock is gone";
}

INSTANTIATE_TEST_SUITE_P(Server, HeldTableTest,
                         ::testing::Values(HeldTable{"TheFormatsMark", "store_format"},
                                           HeldTable{"TheUsers", "users"}),
                         test_support::RowName);

// A role that may read every table but the mark of the store's format: the opening is denied
// access, and says so, rather than taking the schema for another program's.
TEST_F(ServerStoreTest, AMarkThatMayNotBeReadIsDeniedNotTakenForAnotherProgramsTables) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string schema = place_->SchemaName();
  const std::string role = schema + "_unmarked";
  testing::OtherProgram(*place_).Run("CREATE ROLE " + role + "; GRANT USAGE ON SCHEMA " + schema +
                                     " TO " + role + "; GRANT SELECT ON ALL TABLES IN SCHEMA " +
                                     schema + " TO " + role +
                                     "; REVOKE SELECT ON store_format FROM " + role);
  {
    const OpenedStore opened = SecurityStore::OpenOnServer(
        With("options='-c search_path=" + schema + " -c role=" + role + "'"));
    ASSERT_FALSE(opened.Ok());
    EXPECT_EQ(opened.GetKind(), OpenFault::Denied);
    EXPECT_THAT(opened.Error(), HasSubstr("permission denied for table store_format"));
    EXPECT_THAT(opened.Error(), Not(HasSubstr("it is not a security store")));
  }
  testing::OtherProgram(*place_).Run("DROP OWNED BY " + role + "; DROP ROLE " + role);
}

// A site may give each workstation's role a single connection: the store opens on it, its window
// openings read lookup by lookup, and its notes say why the readers are missing.
TEST_F(ServerStoreTest, ReaderConnectionsTheServerRefusesAreNoted) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string schema = place_->SchemaName();
  const std::string role = schema + "_single";
  const std::string password = "single-" + std::to_string(::getpid());
  testing::OtherProgram(*place_).Run(
      "CREATE ROLE " + role + " LOGIN CONNECTION LIMIT 1 PASSWORD '" + password +
      "'; GRANT USAGE ON SCHEMA " + schema + " TO " + role +
      "; GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + role);
  const std::filesystem::path passfile = directory_.Path() / "pgpass";
  std::ofstream(passfile) << "*:*:*:" << role << ":" << password << "\n";
  std::filesystem::permissions(
      passfile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    OpenedStore opened =
        SecurityStore::OpenOnServer(With("user=" + role + " passfile=" + passfile.string()));
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    SecurityStore& store = *opened.Value();
    testing::NoteRecorder notes;
    store.SetNotes(notes.Taker());
    EXPECT_THAT(notes.Notes(), ElementsAre(AllOf(HasSubstr("reader connections not made (3 of 3)"),
                                                 HasSubstr("too many connections for role"))));
    const StoreSnapshot snapshot(store);
    EXPECT_FALSE(snapshot.HasItsOwnTransaction());
    EXPECT_EQ(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  }
  testing::OtherProgram(*place_).Run("DROP OWNED BY " + role + "; DROP ROLE " + role);
}

// The server takes no text that holds a zero byte: a write of one is refused for that, whatever
// failed on the connection before it.
TEST_F(ServerStoreTest, ATextWithAZeroByteIsRefusedForItselfNotForTheFailureBeforeIt) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  OpenedStore opened = place_->Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  SecurityStore& store = *opened.Value();
  ASSERT_EQ(store.AddCompany({"01", "Otra vez", "1", "", ""}).Error(),
            "the company exists already");
  const Status refused = store.AddCompany({"03", std::string("Tri\0o", 5), "1", "", ""});
  ASSERT_FALSE(refused.Ok());
  EXPECT_EQ(refused.GetKind(), Fault::Refused);
  EXPECT_THAT(refused.Error(), HasSubstr("could not add the company: "));
  EXPECT_THAT(refused.Error(), HasSubstr("zero byte"));
  EXPECT_THAT(refused.Error(), Not(HasSubstr("exists already")));
  EXPECT_THAT(refused.Error(), Not(HasSubstr("duplicate key")));
  std::vector<Company> companies;
  ASSERT_TRUE(store.ListCompanies(companies).Ok());
  EXPECT_EQ(companies.size(), 2u);
}

TEST_F(ServerStoreTest, ASchemaThatHoldsTablesIsNotMadeAStore) {
  testing::OtherProgram(*place_).Run("CREATE TABLE invoices (n integer)");
  const OpenedStore created = place_->Create();
  ASSERT_FALSE(created.Ok());
  EXPECT_THAT(created.Error(), HasSubstr("its schema holds tables already"));
  const OpenedStore opened = place_->Open();
  EXPECT_EQ(opened.GetKind(), OpenFault::NotAStore) << "the schema was left as it was";
}

// A clerk's workstation may be given a role that only reads: it logs in and looks up as any other,
// and its writes are refused as a read-only file's are.
TEST_F(ServerStoreTest, ASessionThatMayOnlyReadLooksUpAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string schema = place_->ConnectionString().substr(
      place_->ConnectionString().rfind("search_path=") + std::string("search_path=").size());
  const std::string name = schema.substr(0, schema.find('\''));
  testing::OtherProgram(*place_).Run("CREATE ROLE " + name + "_reader; GRANT USAGE ON SCHEMA " +
                                     name + " TO " + name + "_reader; GRANT SELECT ON ALL TABLES" +
                                     " IN SCHEMA " + name + " TO " + name + "_reader");
  {
    OpenedStore opened = SecurityStore::OpenOnServer(
        With("options='-c search_path=" + name + " -c role=" + name + "_reader'"));
    ASSERT_TRUE(opened.Ok()) << opened.Error();
    SecurityStore& store = *opened.Value();
    EXPECT_FALSE(store.VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"))
        << "a login it cannot record";
    EXPECT_EQ(store.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
    EXPECT_EQ(StoreSnapshot(store).ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "1D");
    const Status written = store.SetGrant("clerk", "NOMINA", "Tobri:Frame", {1, 1, 1, 1});
    EXPECT_EQ(written.GetKind(), Fault::ReadOnly) << written.Error();
    EXPECT_FALSE(store.Grant("clerk", "NOMINA", "Tobri:Frame"));
  }
  testing::OtherProgram(*place_).Run("DROP OWNED BY " + name + "_reader; DROP ROLE " + name +
                                     "_reader");
}

// The server going away in the middle of a window's opening: what the snapshot had read before
// stays the state it read, every read after it in that snapshot answers as if nothing were
// granted, and nothing breaks; the next request after the snapshot makes the connection again.
TEST_F(ServerStoreTest, AConnectionEndedByTheServerGrantsNothingUntilTheSnapshotEnds) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string tag = "tobri_lost_" + std::to_string(::getpid());
  OpenedStore opened = SecurityStore::OpenOnServer(With("application_name=" + tag));
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  SecurityStore& store = *opened.Value();
  // As a server's restart does: each session told and closed, none left when it returns.
  const auto end_every_session = [&] {
    testing::SiteSession other(place_->ConnectionString());
    const std::string sessions = "FROM pg_stat_activity WHERE application_name = '" + tag + "'";
    ASSERT_TRUE(other.Run("SELECT pg_terminate_backend(pid) " + sessions).Ok());
    for (int tries = 0; other.One("SELECT count(*) " + sessions) != "0"; ++tries) {
      ASSERT_LT(tries, 500) << "the sessions did not end";
      ::usleep(10'000);
    }
  };
  {
    const StoreSnapshot snapshot(store);
    ASSERT_TRUE(snapshot.HasItsOwnTransaction());
    EXPECT_EQ(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
    end_every_session();
    EXPECT_EQ(snapshot.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
    EXPECT_FALSE(snapshot.Grant("clerk", "NOMINA", "Tobri:TreeApp")) << "another user's grants";
    EXPECT_EQ(snapshot.RulesFlag("NOMINA", "Tobri:TreeApp"), "");
    EXPECT_EQ(snapshot.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
  }
  EXPECT_EQ(StoreSnapshot(store).Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  EXPECT_EQ(store.Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
  end_every_session();
  EXPECT_TRUE(store.VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
  end_every_session();
  const Status written = store.SetGrant("clerk", "NOMINA", "Tobri:Frame", {1, 1, 1, 1});
  EXPECT_TRUE(written.Ok()) << written.Error();
  EXPECT_EQ(store.Grant("clerk", "NOMINA", "Tobri:Frame"), (Rights{1, 1, 1, 1}));
}

// A server that stops answering, as a frozen machine's would (each of the store's sessions
// stopped): every request fails closed within the request timeout, a window's opening among them,
// and none hangs; once the server answers again, so does the store.
TEST_F(ServerStoreTest, AFrozenServerFailsEachRequestWithinTheTimeoutAndAnswersOnceItThaws) {
  ASSERT_NO_FATAL_FAILURE(MakeSampleStore());
  const std::string tag = "tobri_frozen_" + std::to_string(::getpid());
  OpenedStore opened = SecurityStore::OpenOnServer(With("application_name=" + tag));
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  SecurityStore& store = *opened.Value();
  store.SetRequestTimeout(std::chrono::seconds(1));
  testing::StoppedSessions frozen(place_->ConnectionString(), tag);
  const auto frozen_at = std::chrono::steady_clock::now();
  {
    const StoreSnapshot opening(store);
    EXPECT_FALSE(opening.Grant("admin", "NOMINA", "Tobri:Frame"));
    EXPECT_EQ(opening.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR"), "");
  }
  EXPECT_FALSE(store.Grant("admin", "NOMINA", "Tobri:Frame"));
  EXPECT_FALSE(store.VerifyLogin("admin", testing::kAdminPassword, "01", "ADM", "NOMINA"));
  EXPECT_LT(std::chrono::steady_clock::now() - frozen_at, std::chrono::seconds(10))
      << "each request waited out no more than its timeout";
  frozen.Resume();

  // The requests just after a timeout fail at once, for a moment, rather than wait again.
  std::optional<Rights> answered;
  for (int tries = 0; !answered && tries < 100; ++tries) {
    answered = store.Grant("admin", "NOMINA", "Tobri:Frame");
    if (!answered) ::usleep(50'000);
  }
  EXPECT_EQ(answered, (Rights{1, 2, 3, 4}));
  EXPECT_EQ(StoreSnapshot(store).Grant("admin", "NOMINA", "Tobri:Frame"), (Rights{1, 2, 3, 4}));
}

}  // namespace
}  // namespace kev55
