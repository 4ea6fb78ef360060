/*
 * Builds the sample store the tests run on, in a SQLite file or a PostgreSQL schema, and offers
 * ways to change its data from outside the store's own interface. SampleStore::Make chooses a
 * StorePlace, creates and fills the store there, lets it go and opens it again for the test.
 * OtherProgram and SetStoredHash reach the same tables through sqlite3 or libpq directly, while
 * DamageLastPage writes over raw bytes of the file. The other helpers replace the throttle's wait,
 * the cache folder and the taker of notes for as long as a test runs.
 */
#include "suite/kev55/tests/store_fixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kev55::testing {

// The store goes with `created` when the function returns, so a caller that wants to use it must
// open the file again, as OpenOrFail does.
void FillSample(const std::filesystem::path& file) {
  OpenedStore created = SecurityStore::Create(file);
  ASSERT_TRUE(created.Ok()) << created.Error();
  FillSample(*created.Value());
}

void FillSample(SecurityStore& store) {
  // The braced list runs its calls from top to bottom, so companies, the application and users
  // exist before the rows that name them. All the calls have run before the first check: a refused
  // step does not stop the later ones, and the loop reports the first refusal.
  const Status steps[] = {
      store.AddCompany({"01", "Vestana Demo S.A.", "900123456-7", "/data/01", "/lib/01"}),
      store.AddCompany({"02", "Otra S.A.", "800000000-1", "", ""}),
      store.AddApplication({"NOMINA", "1.0 Demo"}),
      store.AddUser({"admin", "ADM", 500, "T", 0, "H"}, kAdminPassword, HashCost::TestOnly),
      store.AddUser({"clerk", "USR"}, kClerkPassword, HashCost::TestOnly),
      store.AllowCompany("admin", "01"),
      store.AllowCompany("clerk", "01"),
      store.SetGrant("admin", "NOMINA", "Tobri:Frame", {1, 2, 3, 4}),
      store.SetGrant("clerk", "NOMINA", "Tobri:TreeApp", {0, 0, 0, 0}),
      store.SetRulesFlag("NOMINA", "Tobri:TreeApp", "1"),
      store.SetControlRule({"NOMINA", "Tobri:TreeApp", "?Boton1", "USR", "1", "D"}),
  };
  for (const Status& step : steps) ASSERT_TRUE(step.Ok()) << step.Error();
}

std::unique_ptr<SecurityStore> OpenOrFail(const std::filesystem::path& file) {
  OpenedStore opened = SecurityStore::Open(file);
  // EXPECT does not leave the function, so after a refusal the caller must still check the
  // pointer, as SampleFileStoreTest::SetUp does.
  EXPECT_TRUE(opened.Ok()) << opened.Error();
  return std::move(opened).Value();
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::File ? "File" : "Server";
}

StoreClock ClockThatDoesNotWait() {
  return {StoreClock::System().now, [](std::chrono::seconds) {}};
}

// GoogleTest finds this overload through the enum's namespace; without it a failing case would
// print the engine as a bare value.
void PrintTo(Engine engine, std::ostream* out) {
  *out << (engine == Engine::File ? "File" : "Server");
}

StorePlace::StorePlace(Engine engine, const std::filesystem::path& folder)
    : engine_(engine), file_(folder / "security.db") {
  if (engine_ != Engine::Server) return;
  // Without a server schema_ stays empty, which makes Ready() false and ConnectionString() empty;
  // Create and Open are meant for a place that is Ready.
  if (const std::optional<test_support::TestServer> server = test_support::FindTestServer()) {
    schema_.emplace(*server);
  }
}

OpenedStore StorePlace::Create() const {
  return engine_ == Engine::File ? SecurityStore::Create(file_)
                                 : SecurityStore::CreateOnServer(ConnectionString());
}

OpenedStore StorePlace::Open() const {
  return engine_ == Engine::File ? SecurityStore::Open(file_)
                                 : SecurityStore::OpenOnServer(ConnectionString());
}

std::string StorePlace::ConnectionString() const {
  return schema_ ? schema_->ConnectionString() : std::string();
}

// One of the two pointers is set, by the engine; the other stays null.
struct OtherProgram::Handle {
  sqlite3* file = nullptr;
  PGconn* server = nullptr;
};

OtherProgram::OtherProgram(const StorePlace& place)
    : engine_(place.GetEngine()), handle_(std::make_unique<Handle>()) {
  if (engine_ == Engine::File) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. The checks
    // are EXPECT because ASSERT returns a value-less `return`, which a constructor does not allow
    // in GoogleTest.
    EXPECT_EQ(sqlite3_open_v2(place.File().c_str(), &handle_->file, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
  } else {
    handle_->server = PQconnectdb(place.ConnectionString().c_str());
    EXPECT_EQ(PQstatus(handle_->server), CONNECTION_OK) << PQerrorMessage(handle_->server);
  }
}

// Both closing calls accept null, so the unused engine needs no test. Closing also rolls back a
// transaction that Run left open, which frees its locks.
OtherProgram::~OtherProgram() {
  sqlite3_close(handle_->file);
  PQfinish(handle_->server);
}

void OtherProgram::Run(const std::string& sql) {
  if (engine_ == Engine::File) {
    EXPECT_EQ(sqlite3_exec(handle_->file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle_->file) << " in " << sql;
    return;
  }
  // PQexec stops at the first statement that fails and returns only the last result, so one status
  // covers the whole string. A final SELECT gives PGRES_TUPLES_OK, other statements
  // PGRES_COMMAND_OK.
  PGresult* result = PQexec(handle_->server, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
      << PQresultErrorMessage(result) << " in " << sql;
  PQclear(result);
}

void OtherProgram::Save(const std::string& sql) {
  // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write. The added
  // semicolon lets `sql` end without one. When a statement fails, COMMIT is not reached and
  // nothing is saved.
  Run((engine_ == Engine::File ? "BEGIN IMMEDIATE;" : "BEGIN;") + sql + ";COMMIT;");
}

void SampleStore::Make(Engine engine) {
  place_.emplace(engine, directory_.Path());
  if (!place_->Ready()) {
    // A skipped test only returns; FAIL is for a place that is missing without a skip.
    if (!::testing::Test::IsSkipped()) FAIL() << "the store's place could not be made";
    return;
  }
  {
    // The inner scope ends the creating store before Open, so the test works on a store that was
    // opened, not on the one that wrote the sample.
    OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_NO_FATAL_FAILURE(FillSample(*created.Value()));
  }
  OpenedStore opened = place_->Open();
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  store_ = std::move(opened).Value();
  store_->SetNotes(notes_.Taker());
  store_->SetClock(ClockThatDoesNotWait());
}

void DamageLastPage(const std::filesystem::path& file) {
  constexpr std::size_t kPage = 4096;
  // Counts whole pages of 4096 bytes: a file of 40960 bytes has 10, and the write starts at 9 *
  // 4096 = 36864. The check below keeps the damage away from the first pages.
  const std::uintmax_t pages = std::filesystem::file_size(file) / kPage;
  ASSERT_GT(pages, 3u);
  // Opening for both in and out keeps the file's content; out alone would truncate it.
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  io.seekp(static_cast<std::streamoff>((pages - 1) * kPage));
  std::string garbage(kPage, '\0');
  for (std::size_t i = 0; i < kPage; ++i) garbage[i] = static_cast<char>(0xA5 ^ i);
  io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  ASSERT_TRUE(io.good());
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetStoredHash(const std::filesystem::path& file, std::string_view user,
                   std::string_view hash) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "UPDATE users SET password_hash = ?1 WHERE name = ?2", -1,
                               &update, nullptr),
            SQLITE_OK);
  // The lengths are passed because a string_view need not end in a null, and SQLITE_TRANSIENT
  // makes SQLite copy the bytes.
  sqlite3_bind_text(update, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(update, 2, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(db);
  // An UPDATE that matches no row also ends in SQLITE_DONE, so only this count shows that the user
  // exists.
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

CacheFolderScope::CacheFolderScope(const std::filesystem::path& folder) {
  // The value is copied because a later setenv may invalidate getenv's pointer. An unset variable
  // leaves previous_ empty, and the destructor then unsets it again.
  if (const char* previous = std::getenv("XDG_CACHE_HOME")) previous_ = previous;
  setenv("XDG_CACHE_HOME", folder.c_str(), 1);
}

CacheFolderScope::~CacheFolderScope() {
  if (previous_) {
    setenv("XDG_CACHE_HOME", previous_->c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}

StoreNotes NoteRecorder::Taker() {
  // The function holds `this`, so the recorder must outlive the store that calls it; the fixtures
  // declare notes_ before store_ for that order of destruction.
  return [this](std::string_view note) {
    std::lock_guard lock(mutex_);
    notes_.emplace_back(note);
  };
}

std::vector<std::string> NoteRecorder::Notes() const {
  std::lock_guard lock(mutex_);
  return notes_;
}

}  // namespace kev55::testing
