#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/temp_directory.h"
#include "platform/testing/test_server.h"
#include "suite/kev55/store/security_store.h"

namespace kev55::testing {

using test_support::TempDirectory;

// The passwords of the sample store's users.
inline constexpr char kAdminPassword[] = "s3cret-Adm";
inline constexpr char kClerkPassword[] = "clerk pass";

// Fills a new store at `file` with a small sample, hashed at the test cost:
//   companies  01 "Vestana Demo S.A." (900123456-7, /data/01, /lib/01), 02 "Otra S.A."
//   application NOMINA, version "1.0 Demo"
//   admin (ADM, timer 500, title style "T", wallpaper 0, hide tree "H") may log in to 01;
//   clerk (USR) may log in to 01
//   admin runs Tobri:Frame with rights 1,2,3,4; clerk runs Tobri:TreeApp with rights 0,0,0,0
//   rules flag of Tobri:TreeApp is "1"; control ?Boton1 of Tobri:TreeApp for USR is "1","D"
// Fails the calling test (fatally) when any step is refused.
void FillSample(const std::filesystem::path& file);

// Fills an open, empty store with the sample above.
void FillSample(SecurityStore& store);

// Opens the store, failing the calling test when it is refused.
std::unique_ptr<SecurityStore> OpenOrFail(const std::filesystem::path& file);

// The system's time without the throttle's waits, for the tests that log in wrongly many times to
// test something else: the waits themselves are tested on a clock of their own.
StoreClock ClockThatDoesNotWait();

// The two engines a store is kept by: a SQLite file, a PostgreSQL server; and the server as a
// site's workstations may reach it, through a pooler in transaction mode (Pooled).
enum class Engine { File, Server, Pooled };

// "File", "Server" or "Pooled", for the names of a test's engine cases and their descriptions.
std::string EngineName(const ::testing::TestParamInfo<Engine>& info);
void PrintTo(Engine engine, std::ostream* out);

// A place for one test's store: a file in the test's folder, a schema of the test's own on the
// test command's server (platform/testing/test_server.h), or a database of the test's own reached
// through the server's pooler.
class StorePlace {
 public:
  // Without a test server the calling test is skipped or failed (FindTestServer) and the place is
  // not Ready.
  StorePlace(Engine engine, const std::filesystem::path& folder);

  bool Ready() const {
    return engine_ == Engine::File || schema_.has_value() || database_.has_value();
  }
  Engine GetEngine() const { return engine_; }
  OpenedStore Create() const;
  OpenedStore Open() const;
  const std::filesystem::path& File() const { return file_; }
  // The server's connection string with the test's schema or database; empty for a file.
  std::string ConnectionString() const;
  // The same, past the pooler.
  std::string DirectConnectionString() const;
  // The test's schema on the server; empty for a file.
  std::string SchemaName() const {
    return schema_ ? schema_->Name() : database_ ? "public" : std::string();
  }
  // The same as one of the site's roles that log in (test_support::SiteRole).
  std::string ConnectionStringAs(test_support::SiteRole role) const;

 private:
  Engine engine_;
  std::filesystem::path file_;
  std::optional<test_support::TestSchema> schema_;
  std::optional<test_support::TestDatabase> database_;
};

// Another program's connection to the store at the place, through the engine's own library. Each
// Run must succeed; a transaction it begins stays open, holding its locks, until the object goes.
class OtherProgram {
 public:
  explicit OtherProgram(const StorePlace& place);
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Runs statements without parameters, failing the calling test when they fail.
  void Run(const std::string& sql);
  // Runs them in one write transaction, saved at the end.
  void Save(const std::string& sql);

 private:
  struct Handle;
  Engine engine_;
  std::unique_ptr<Handle> handle_;
};

// Overwrites the file's last page of data with garbage, as a failing disk would. The schema's own
// pages, which a grown schema puts at the end of a new store, are left alone: a store whose schema
// cannot be read is refused before any check of its pages.
void DamageLastPage(const std::filesystem::path& file);

// Every byte of the file, empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// Puts the hash in the user's row as another program might, past every check of the store, in
// place of the user's login keys, and converts it as the upgrade to format 4 does: a hash inside
// the bounds becomes the user's keys, one out of bounds stays and leaves the user without keys.
void SetStoredHash(const std::filesystem::path& file, std::string_view user, std::string_view hash);

// Points XDG_CACHE_HOME, where the record of checked stores is kept, at `folder` while the object
// lives, so that a test's openings and the tools it runs use a record of the test's own.
class CacheFolderScope {
 public:
  explicit CacheFolderScope(const std::filesystem::path& folder);
  ~CacheFolderScope();
  CacheFolderScope(const CacheFolderScope&) = delete;
  CacheFolderScope& operator=(const CacheFolderScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The notes a store takes, kept for the test, from whichever threads call the store.
class NoteRecorder {
 public:
  StoreNotes Taker();
  std::vector<std::string> Notes() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> notes_;
};

// A test with the sample store made and open, in a SQLite file.
class SampleFileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FillSample(file_));
    store_ = OpenOrFail(file_);
    ASSERT_TRUE(store_);
    store_->SetNotes(notes_.Taker());
    store_->SetClock(ClockThatDoesNotWait());
  }

  TempDirectory directory_;
  CacheFolderScope cache_{directory_.Path() / "cache"};
  std::filesystem::path file_ = directory_.Path() / "security.db";
  NoteRecorder notes_;
  std::unique_ptr<SecurityStore> store_;
};

// The sample store made and open on an engine, for the fixtures below.
class SampleStore {
 protected:
  // Fails the calling test (fatally) when the store cannot be made.
  void Make(Engine engine);

  TempDirectory directory_;
  CacheFolderScope cache_{directory_.Path() / "cache"};
  std::optional<StorePlace> place_;
  NoteRecorder notes_;
  std::unique_ptr<SecurityStore> store_;
};

// A test with the sample store made and open, once on each engine: the same answers are asked of
// both. INSTANTIATE_TEST_SUITE_P(Engines, Fixture, kBothEngines, EngineName).
class SampleStoreTest : public ::testing::TestWithParam<Engine>, protected SampleStore {
 protected:
  void SetUp() override { Make(GetParam()); }
};

inline const auto kBothEngines = ::testing::Values(Engine::File, Engine::Server);
// Both engines, and the server through a pooler in transaction mode as well: for the suites whose
// requests a pooler could break (logins, lookups, snapshots, saves, threads).
inline const auto kEveryWay = ::testing::Values(Engine::File, Engine::Server, Engine::Pooled);

// A table of cases on the sample store, each case once on each engine:
// INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Combine(kBothEngines, ::testing::Values(
// rows...)), EngineAndRowName<Row>), where each row has a `name`.
template <typename Row>
class SampleStoreTableTest : public ::testing::TestWithParam<std::tuple<Engine, Row>>,
                             protected SampleStore {
 protected:
  void SetUp() override { Make(std::get<0>(this->GetParam())); }
  const Row& Case() const { return std::get<1>(this->GetParam()); }
};

template <typename Row>
std::string EngineAndRowName(const ::testing::TestParamInfo<std::tuple<Engine, Row>>& info) {
  return std::string(std::get<1>(info.param).name) + "_" +
         EngineName({std::get<0>(info.param), info.index});
}

}  // namespace kev55::testing
