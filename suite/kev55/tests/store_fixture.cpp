#include "suite/kev55/tests/store_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kev55::testing {

void FillSample(const std::filesystem::path& file) {
  OpenedStore created = SecurityStore::Create(file);
  ASSERT_TRUE(created.Ok()) << created.Error();
  SecurityStore& store = *created.Value();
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

void DamageLastPage(const std::filesystem::path& file) {
  constexpr std::size_t kPage = 4096;
  const std::uintmax_t pages = std::filesystem::file_size(file) / kPage;
  ASSERT_GT(pages, 3u);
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
  sqlite3_bind_text(update, 1, hash.data(), static_cast<int>(hash.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(update, 2, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(db);
  EXPECT_EQ(sqlite3_changes(db), 1);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

CacheFolderScope::CacheFolderScope(const std::filesystem::path& folder) {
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
