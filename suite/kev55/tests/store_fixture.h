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
#include "suite/kev55/security_store.h"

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

// Opens the store, failing the calling test when it is refused.
std::unique_ptr<SecurityStore> OpenOrFail(const std::filesystem::path& file);

// Overwrites the file's last page with garbage, as a failing disk would.
void DamageLastPage(const std::filesystem::path& file);

// Every byte of the file, empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& file);

// Puts the hash in the user's row as another program might, past every check of the store.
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

// A test with the sample store made and open.
class SampleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(FillSample(file_));
    store_ = OpenOrFail(file_);
    ASSERT_TRUE(store_);
    store_->SetNotes(notes_.Taker());
  }

  TempDirectory directory_;
  CacheFolderScope cache_{directory_.Path() / "cache"};
  std::filesystem::path file_ = directory_.Path() / "security.db";
  NoteRecorder notes_;
  std::unique_ptr<SecurityStore> store_;
};

}  // namespace kev55::testing
