/*
 * Makes the stores that the tests run on and lets a test change them from outside. StorePlace
 * turns an engine into a place, a file or something on the test server, and SampleStore creates a
 * store there, fills it, closes it and opens it again for the test. OtherProgram is a second
 * connection to the same place that runs plain SQL, past the store's code. Other helpers damage a
 * file's page, read its bytes or plant a password hash, redirect the cache folder and collect the
 * store's notes.
 */
#include "suite/kev55/tests/store_fixture.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "suite/kev55/file/sqlite_handles.h"
#include "suite/kev55/store/hash_conversion.h"

namespace kev55::testing {

void FillSample(const std::filesystem::path& file) {
  OpenedStore created = SecurityStore::Create(file);
  ASSERT_TRUE(created.Ok()) << created.Error();
  FillSample(*created.Value());
}

void FillSample(SecurityStore& store) {
  // A braced list is evaluated from left to right, so companies, applications and users are added
  // before the rows that name them. All steps run before the first is checked, and the earliest
  // failure is the one reported.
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
  EXPECT_TRUE(opened.Ok()) << opened.Error();
  return std::move(opened).Value();
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::File ? "File" : info.param == Engine::Server ? "Server" : "Pooled";
}

StoreClock ClockThatDoesNotWait() {
  // The time is the system's; just the wait is replaced, and returns at once.
  return {StoreClock::System().now, [](std::chrono::seconds) {}};
}

void PrintTo(Engine engine, std::ostream* out) { *out << EngineName({engine, 0}); }

StorePlace::StorePlace(Engine engine, const std::filesystem::path& folder)
    : engine_(engine), file_(folder / "security.db") {
  if (engine_ == Engine::File) return;
  // Without a test server neither schema_ nor database_ is made, and the connection strings come
  // out empty.
  if (const std::optional<test_support::TestServer> server = test_support::FindTestServer()) {
    if (engine_ == Engine::Server) {
      schema_.emplace(*server);
    } else {
      database_.emplace(*server);
    }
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
  return schema_     ? schema_->ConnectionString()
         : database_ ? database_->ConnectionString()
                     : std::string();
}

std::string StorePlace::DirectConnectionString() const {
  return database_ ? database_->DirectConnectionString() : ConnectionString();
}

std::string StorePlace::ConnectionStringAs(test_support::SiteRole role) const {
  return schema_     ? schema_->ConnectionStringAs(role)
         : database_ ? database_->ConnectionStringAs(role)
                     : std::string();
}

struct OtherProgram::Handle {
  sqlite3* file = nullptr;
  PGconn* server = nullptr;
};

OtherProgram::OtherProgram(const StorePlace& place)
    : engine_(place.GetEngine()), handle_(std::make_unique<Handle>()) {
  if (engine_ == Engine::File) {
    EXPECT_EQ(sqlite3_open_v2(place.File().c_str(), &handle_->file, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
  } else {
    handle_->server = PQconnectdb(place.DirectConnectionString().c_str());
    EXPECT_EQ(PQstatus(handle_->server), CONNECTION_OK) << PQerrorMessage(handle_->server);
  }
}

OtherProgram::~OtherProgram() {
  // Both calls accept null, so the handle that was not opened needs no test. A transaction still
  // open is rolled back with its connection, which lets a test hold a lock for the life of this
  // object.
  sqlite3_close(handle_->file);
  PQfinish(handle_->server);
}

void OtherProgram::Run(const std::string& sql) {
  if (engine_ == Engine::File) {
    EXPECT_EQ(sqlite3_exec(handle_->file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle_->file) << " in " << sql;
    return;
  }
  // PQexec runs several statements in one string and gives the result of the last, or of the first
  // that failed.
  PGresult* result = PQexec(handle_->server, sql.c_str());
  const ExecStatusType status = PQresultStatus(result);
  EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
      << PQresultErrorMessage(result) << " in " << sql;
  PQclear(result);
}

void OtherProgram::Save(const std::string& sql) {
  // IMMEDIATE takes the file's write lock at the start rather than at the first write. Both
  // engines stop at a failing statement, so the COMMIT is then not reached.
  Run((engine_ == Engine::File ? "BEGIN IMMEDIATE;" : "BEGIN;") + sql + ";COMMIT;");
}

void SampleStore::Make(Engine engine) {
  place_.emplace(engine, directory_.Path());
  if (!place_->Ready()) {
    if (!::testing::Test::IsSkipped()) FAIL() << "the store's place could not be made";
    return;
  }
  {
    // The block closes the store that made the sample, so the test works on what was stored and
    // not on anything the first store still held.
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

namespace {

// The pages of the schema's own table: page 1, and when it has grown past one page (an interior
// page, type 5), the leaves it points to (byte offsets from the page header at 100: cell count at
// 3, rightmost child at 8, the cells' offsets from 12, each cell starting with its child).
std::vector<std::uint32_t> SchemaPages(const std::string& first_page) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(first_page[at]); };
  const auto number = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    // The numbers are big-endian: the bytes 0x01 0x02 give 1 << 8 | 2 = 258.
    for (int i = 0; i < bytes; ++i) value = value << 8 | byte(at + i);
    return value;
  };
  constexpr std::size_t kHeader = 100;
  std::vector<std::uint32_t> pages{1};
  if (byte(kHeader) != 0x05) return pages;
  // The rightmost child has no cell of its own, so two cells mean three children and four pages in
  // the list.
  pages.push_back(number(kHeader + 8, 4));
  for (std::uint32_t cell = 0; cell < number(kHeader + 3, 2); ++cell) {
    pages.push_back(number(number(kHeader + 12 + 2 * cell, 2), 4));
  }
  return pages;
}

}  // namespace

void DamageLastPage(const std::filesystem::path& file) {
  constexpr std::size_t kPage = 4096;
  // Pages count from 1, so a file of 40960 bytes has page 10 last, which starts at 9 * 4096 =
  // 36864. This holds for a file whose pages are 4096 bytes.
  std::uintmax_t page = std::filesystem::file_size(file) / kPage;
  ASSERT_GT(page, 3u);
  std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
  std::string first(kPage, '\0');
  io.read(first.data(), static_cast<std::streamsize>(first.size()));
  // SQLite reads the schema before it can run a statement on a table, so garbage there would stop
  // more than the reading of one page; the loop steps back to the last page that is not one of
  // these.
  const std::vector<std::uint32_t> schema = SchemaPages(first);
  while (std::find(schema.begin(), schema.end(), page) != schema.end()) --page;
  io.seekp(static_cast<std::streamoff>((page - 1) * kPage));
  std::string garbage(kPage, '\0');
  // The first byte is 0xA5, which is no type of b-tree page.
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
  ASSERT_EQ(
      sqlite3_exec(db, "PRAGMA foreign_keys = ON; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_stmt* update = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "UPDATE users SET password_hash = ?1 WHERE name = ?2", -1,
                               &update, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(update, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(update, 2, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(db);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_finalize(update);
  // Keys made from the former password must go, or they would still stand beside the new hash.
  sqlite3_stmt* forget = nullptr;
  EXPECT_EQ(
      sqlite3_prepare_v2(db, "DELETE FROM login_keys WHERE user_name = ?1", -1, &forget, nullptr),
      SQLITE_OK);
  sqlite3_bind_text(forget, 1, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(forget), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(forget);
  // Runs on this connection inside the open transaction, so it sees the hash just written before
  // it is committed.
  const EngineStatus converted =
      ConvertPasswordHashes([db](std::string_view sql) { return PrepareOn(db, sql); });
  EXPECT_TRUE(converted.Ok()) << converted.Error();
  EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

CacheFolderScope::CacheFolderScope(const std::filesystem::path& folder) {
  // previous_ stays empty when the variable was not set, which the destructor tells apart from one
  // set to an empty text. The change holds for the whole process.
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
  // The function keeps a pointer to this recorder, which must outlive whatever calls it. The lock
  // lets notes arrive from several threads.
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
