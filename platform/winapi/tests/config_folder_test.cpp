/*
 * Runs ConfigFolder against a table of values for XDG_CONFIG_HOME and HOME. Two guards set both
 * variables anew for each row and restore the surrounding environment when the test ends.
 */
#include "platform/winapi/config_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one test and puts back what it was.
class EnvironmentVariable {
 public:
  // Keeps the pointer, not a copy, so the name must outlive the guard. saved_ stays empty for an
  // unset variable, which the destructor therefore clears rather than setting it to an empty
  // string.
  explicit EnvironmentVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
  }
  ~EnvironmentVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

struct FolderCase {
  std::optional<std::string> config_home;
  std::optional<std::string> home;
  std::string folder;
};

TEST(ConfigFolderTest, TheXdgFolderComesFirstThenTheHomeFolderAndNeverTheWorkingDirectory) {
  // An empty or relative XDG_CONFIG_HOME falls through to HOME just as an unset one does, and a
  // relative HOME gives the empty path.
  const FolderCase cases[] = {
      {"/tmp/config", "/home/ana", "/tmp/config/tobri"},
      {std::nullopt, "/home/ana", "/home/ana/.config/tobri"},
      {"", "/home/ana", "/home/ana/.config/tobri"},
      {"relative/config", "/home/ana", "/home/ana/.config/tobri"},
      {std::nullopt, "relative", ""},
      {std::nullopt, std::nullopt, ""},
  };
  EnvironmentVariable config_home("XDG_CONFIG_HOME");
  EnvironmentVariable home("HOME");
  for (const FolderCase& one : cases) {
    config_home.Set(one.config_home);
    home.Set(one.home);
    EXPECT_EQ(winapi::ConfigFolder().string(), one.folder)
        << one.config_home.value_or("(unset)") << " " << one.home.value_or("(unset)");
  }
}

}  // namespace
