#pragma once

#include <filesystem>

namespace rt::testing {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Copies a program to `to` (creating its directory) and makes the copy executable.
void CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rt::testing
