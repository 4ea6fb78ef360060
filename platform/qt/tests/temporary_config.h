/*
 * Points the environment variable for settings at an empty folder for as long as an object lives,
 * and lets a test write and read the frame's settings file there. Create the object before the
 * tested code looks up its folder. Nested objects must end in reverse order, since each restores
 * the value it found.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace qtdisplay::testing {

// A configuration folder of the test's own: XDG_CONFIG_HOME names a fresh temporary folder while
// it lives, and names again what it named before when it goes.
class TemporaryConfig {
 public:
  // The process id keeps parallel test runs apart and the counter keeps objects within one run
  // apart: process 812 gets tobri-config-812-0, then tobri-config-812-1.
  TemporaryConfig()
      : home_(std::filesystem::path(::testing::TempDir()) /
              ("tobri-config-" + std::to_string(getpid()) + "-" + std::to_string(counter_++))) {
    if (const char* saved = std::getenv("XDG_CONFIG_HOME")) saved_ = saved;
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
  }
  ~TemporaryConfig() {
    if (saved_) {
      setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    // A destructor must not throw, so a failed removal goes into an error code.
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  TemporaryConfig(const TemporaryConfig&) = delete;
  TemporaryConfig& operator=(const TemporaryConfig&) = delete;

  std::filesystem::path FrameFile() const { return home_ / "tobri" / "frame.ini"; }
  void WriteFrameFile(const std::string& text) const {
    std::filesystem::create_directories(FrameFile().parent_path());
    std::ofstream(FrameFile(), std::ios::binary) << text;
  }
  std::string ReadFrameFile() const {
    std::stringstream text;
    text << std::ifstream(FrameFile(), std::ios::binary).rdbuf();
    return text.str();
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path home_;
  std::optional<std::string> saved_;
};

}  // namespace qtdisplay::testing
