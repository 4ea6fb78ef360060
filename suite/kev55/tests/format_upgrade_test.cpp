#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/read_only_files.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/schema.h"
#include "suite/kev55/tests/other_connection.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

namespace fs = std::filesystem;

using Connection = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;

// The tables of format 1, as the program that wrote that format made them. They stay here as they
// were, whatever later formats change.
constexpr char kFormat1Tables[] = R"sql(
CREATE TABLE companies (
  code         TEXT PRIMARY KEY NOT NULL,
  name         TEXT NOT NULL,
  nit          TEXT NOT NULL,
  data_path    TEXT NOT NULL DEFAULT '',
  library_path TEXT NOT NULL DEFAULT ''
) STRICT;
CREATE TABLE users (
  name          TEXT PRIMARY KEY NOT NULL,
  password_hash TEXT NOT NULL,
  user_group    TEXT NOT NULL,
  timer         INTEGER NOT NULL DEFAULT 0 CHECK (timer >= 0),
  title_style   TEXT NOT NULL DEFAULT '',
  wallpaper     INTEGER NOT NULL DEFAULT 1 CHECK (wallpaper BETWEEN 0 AND 255),
  hide_tree     TEXT NOT NULL DEFAULT ''
) STRICT;
CREATE TABLE user_companies (
  user_name TEXT NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  company   TEXT NOT NULL REFERENCES companies (code) ON DELETE CASCADE,
  PRIMARY KEY (user_name, company)
) STRICT;
CREATE TABLE applications (
  code    TEXT PRIMARY KEY NOT NULL,
  version TEXT NOT NULL DEFAULT ''
) STRICT;
CREATE TABLE grants (
  user_name     TEXT NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  can_add       INTEGER NOT NULL CHECK (can_add BETWEEN 0 AND 255),
  can_change    INTEGER NOT NULL CHECK (can_change BETWEEN 0 AND 255),
  can_delete    INTEGER NOT NULL CHECK (can_delete BETWEEN 0 AND 255),
  view_only     INTEGER NOT NULL CHECK (view_only BETWEEN 0 AND 255),
  PRIMARY KEY (user_name, application, procedure_key)
) STRICT;
CREATE TABLE procedure_rules (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  flag          TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key)
) STRICT;
CREATE TABLE control_rules (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  control       TEXT NOT NULL,
  user_group    TEXT NOT NULL,
  restriction   TEXT NOT NULL,
  visibility    TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key, control, user_group)
) STRICT;
)sql";

// What formats 2 and 3 added, as the programs of those formats made them.
constexpr char kFormat2And3Tables[] = R"sql(
CREATE TABLE procedures (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  converted     TEXT NOT NULL,
  program       TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key)
) STRICT;
CREATE TABLE audit (
  id          INTEGER PRIMARY KEY,
  at          TEXT NOT NULL,
  event       TEXT NOT NULL,
  user_name   TEXT NOT NULL,
  company     TEXT NOT NULL,
  application TEXT NOT NULL,
  host        TEXT NOT NULL,
  account     TEXT NOT NULL,
  detail      TEXT NOT NULL
) STRICT;
CREATE TABLE refused_logins (
  user_name TEXT NOT NULL,
  at        INTEGER NOT NULL
) STRICT;
CREATE TABLE policy (
  name  TEXT PRIMARY KEY NOT NULL,
  value INTEGER NOT NULL
) STRICT;
)sql";

// These rows name ana before MakeFormat1Store adds her to users. That order passes because SQLite
// by default does not enforce foreign keys on a connection that has not asked for it. The four
// numbers of the grant are can_add, can_change, can_delete and view_only, which the upgrade test
// reads back as Rights{1, 0, 1, 0}.
constexpr char kFormat1Sample[] = R"sql(
INSERT INTO companies (code, name, nit) VALUES ('01', 'Vestana Demo S.A.', '900123456-7');
INSERT INTO applications (code, version) VALUES ('NOMINA', '1.0 Demo');
INSERT INTO user_companies (user_name, company) VALUES ('ana', '01');
INSERT INTO grants VALUES ('ana', 'NOMINA', 'TOBRI:TREEAPP', 'Tobri:TreeApp', 1, 0, 1, 0);
INSERT INTO procedure_rules VALUES ('NOMINA', 'TOBRI:TREEAPP', 'Tobri:TreeApp', '1');
INSERT INTO control_rules
  VALUES ('NOMINA', 'TOBRI:TREEAPP', 'Tobri:TreeApp', '?Boton1', 'ADM', '2', '');
)sql";

constexpr char kAnaPassword[] = "ana clave";

// The returned pointer owns the connection and closes it when it leaves scope. SQLITE_OPEN_CREATE
// lets the same helper make the file for MakeFormat1Store and open an existing one for Format.
Connection Connect(const fs::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  return Connection(db, sqlite3_close);
}

void AddUser(sqlite3* db, const char* name, const std::string& hash) {
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "INSERT INTO users (name, password_hash, user_group)"
                               " VALUES (?1, ?2, 'ADM')",
                               -1, &insert, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(insert, 1, name, -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(insert);
}

// A store of format 1 (or 3) as the program of that format left it, in WAL mode and closed,
// holding one user, ana, with a grant and rules.
void MakeStoreOfFormat(const fs::path& file, int format) {
  const Connection db = Connect(file);
  const std::string script = "PRAGMA journal_mode = WAL; BEGIN;" + std::string(kFormat1Tables) +
                             (format == 3 ? kFormat2And3Tables : "") + kFormat1Sample +
                             "PRAGMA application_id = " + std::to_string(schema::kApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(format) + "; COMMIT;";
  ASSERT_EQ(sqlite3_exec(db.get(), script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db.get());
  const std::optional<std::string> hash = HashPassword(kAnaPassword, HashCost::TestOnly);
  ASSERT_TRUE(hash);
  ASSERT_NO_FATAL_FAILURE(AddUser(db.get(), "ana", *hash));
}

void MakeFormat1Store(const fs::path& file) { MakeStoreOfFormat(file, 1); }

// The first column of every row of the statement, as text.
std::vector<std::string> Column(const fs::path& file, const char* sql) {
  const Connection db = Connect(file);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db.get());
  std::vector<std::string> values;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    values.emplace_back(text != nullptr ? text : "");
  }
  sqlite3_finalize(statement);
  return values;
}

// Gives the file's user_version as text, such as "1" before an upgrade and "3" after it, or an
// empty text when no row comes back. The callers end their own store or lock first where they had
// one.
std::string Format(const fs::path& file) {
  const Connection db = Connect(file);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.get(), "PRAGMA user_version", -1, &statement, nullptr),
            SQLITE_OK);
  std::string format;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    format = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  }
  sqlite3_finalize(statement);
  return format;
}

class FormatUpgradeTest : public ::testing::Test {
 protected:
  // A fatal failure inside MakeFormat1Store only returns from that function. The macro passes it
  // on to SetUp, and GoogleTest then skips the test body, which would otherwise run on a half-made
  // store.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeFormat1Store(file_)); }

  std::string RefusedUpgrade(const std::string& why) const {
    return "security store " + file_.string() +
           ": it is a security store of format 1 and needs an upgrade to format 4, which cannot be "
           "written: " +
           why;
  }

  // The order of these members matters: file_ is built from directory_, and read_only_ is
  // destroyed first, while the directory still exists.
  testing::TempDirectory directory_;
  fs::path file_ = directory_.Path() / "security.db";
  test_support::ReadOnlyFiles read_only_;
};

TEST_F(FormatUpgradeTest, AStoreOfFormat1OpensUpgradedWithEverythingItHeld) {
  {
    auto store = testing::OpenOrFail(file_);
    ASSERT_TRUE(store);
    const auto login = store->VerifyLogin("ana", kAnaPassword, "01", "ADM", "NOMINA");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->company_name, "Vestana Demo S.A.");
    EXPECT_EQ(login->version, "1.0 Demo");
    EXPECT_EQ(store->Grant("ana", "NOMINA", "Tobri:TreeApp"), (Rights{1, 0, 1, 0}));
    EXPECT_EQ(store->RulesFlag("NOMINA", "Tobri:TreeApp"), "1");
    EXPECT_EQ(store->ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "ADM"), "2");

    ASSERT_TRUE(
        store->RegisterProcedure({"NOMINA", "Tobri:TreeApp", "Tobri_TreeApp", "TOBRI"}).Ok());
    std::vector<ProcedureEntry> procedures;
    ASSERT_TRUE(store->ListProcedures(procedures).Ok());
    ASSERT_EQ(procedures.size(), 1u);
    EXPECT_EQ(procedures[0].converted, "Tobri_TreeApp");
  }
  EXPECT_EQ(Format(file_), "4");
  EXPECT_TRUE(testing::OpenOrFail(file_)) << "an upgraded store opens as any other";
}

// The other connection's open transaction keeps the upgrade from writing. The block ends that
// transaction, and the last line then opens the same file with success, so the refusal leaves
// nothing behind that hinders a later upgrade.
TEST_F(FormatUpgradeTest, AStoreOfFormat1BesideAnotherWriterIsRefusedAndLeftAsItWas) {
  {
    testing::OtherConnection other(file_, testing::kWriteTransaction);
    const OpenedStore opened = SecurityStore::Open(file_);
    EXPECT_FALSE(opened.Ok());
    EXPECT_EQ(opened.Error(), RefusedUpgrade("it is locked by another program"));
    EXPECT_EQ(opened.GetKind(), OpenFault::Locked);
  }
  EXPECT_EQ(Format(file_), "1");
  EXPECT_TRUE(testing::OpenOrFail(file_)) << "the upgrade is done once the other writer is gone";
}

TEST_F(FormatUpgradeTest, AReadOnlyStoreOfFormat1IsRefusedAndLeftAsItWas) {
  // A non-empty text says why the file could not be made read-only; the test is then skipped, as
  // an upgrade could succeed and the refusal would not be tested.
  if (std::string why = read_only_.Add(file_); !why.empty()) GTEST_SKIP() << why;
  const OpenedStore opened = SecurityStore::Open(file_);
  EXPECT_FALSE(opened.Ok());
  EXPECT_EQ(opened.Error(), RefusedUpgrade("it is read-only"));
  EXPECT_EQ(opened.GetKind(), OpenFault::NotWritable);
  EXPECT_EQ(Format(file_), "1");
}

// A hash that claims 8 KiB, which the bounds refuse.
constexpr char kEightKiBHash[] =
    "$argon2id$v=19$m=8,t=1,p=1$uVusjFxUBRc8cm1ke49vTg$/uNoKNXS/zQUe44O9wB2CMnoovxNQBGN8VNwVdFul4w";

class Format3UpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeStoreOfFormat(file_, 3));
    const Connection db = Connect(file_);
    ASSERT_NO_FATAL_FAILURE(AddUser(db.get(), "beto", kEightKiBHash));
  }

  testing::TempDirectory directory_;
  fs::path file_ = directory_.Path() / "security.db";
};

TEST_F(Format3UpgradeTest, ConvertsEachHashInsideTheBoundsIntoLoginKeysAndEmptiesIt) {
  {
    auto store = testing::OpenOrFail(file_);
    ASSERT_TRUE(store);
    store->SetClock(testing::ClockThatDoesNotWait());
    const auto login = store->VerifyLogin("ana", kAnaPassword, "01", "ADM", "NOMINA");
    ASSERT_TRUE(login) << "ana logs in with the password she had";
    EXPECT_EQ(login->company_name, "Vestana Demo S.A.");
    EXPECT_FALSE(store->VerifyLogin("ana", "otra clave", "01", "ADM", "NOMINA"));
    EXPECT_FALSE(store->VerifyLogin("beto", kAnaPassword, "01", "ADM", "NOMINA"));
  }
  EXPECT_EQ(Format(file_), "4");
  EXPECT_EQ(Column(file_, "SELECT name || ':' || password_hash FROM users ORDER BY name"),
            (std::vector<std::string>{"ana:", std::string("beto:") + kEightKiBHash}));
  EXPECT_EQ(Column(file_,
                   "SELECT user_name || ' ' || length(salt) || ' ' || passes || ' ' ||"
                   " memory_kib || ' ' || length(stored_key) || ' ' || length(server_key)"
                   " FROM login_keys"),
            (std::vector<std::string>{"ana 16 2 65536 32 32"}))
      << "ana's keys, renewed at today's cost by her login below it";
  EXPECT_TRUE(testing::OpenOrFail(file_)) << "an upgraded store opens as any other";
}

TEST_F(Format3UpgradeTest, AStoreOfFormat3BesideAnotherWriterIsRefusedAndLeftAsItWas) {
  {
    testing::OtherConnection other(file_, testing::kWriteTransaction);
    const OpenedStore opened = SecurityStore::Open(file_);
    EXPECT_FALSE(opened.Ok());
    EXPECT_EQ(opened.Error(), "security store " + file_.string() +
                                  ": it is a security store of format 3 and needs an upgrade to "
                                  "format 4, which cannot be written: it is locked by another "
                                  "program");
  }
  EXPECT_EQ(Format(file_), "3");
  EXPECT_EQ(Column(file_, "SELECT count(*) FROM sqlite_schema WHERE name = 'login_keys'"),
            (std::vector<std::string>{"0"}));
}

}  // namespace
}  // namespace kev55
