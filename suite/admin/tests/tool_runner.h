#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace admin::testing {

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

struct RunResult {
  int exit_code = -1;  // -1 when the program could not run or did not exit by itself
  std::string out;
  std::string err;
};

// Runs the program with the arguments in `directory`, its standard input read from `input` (a
// file, so it is never a terminal), and collects what it printed.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments, std::string_view input,
                     const std::filesystem::path& directory);

// The built tobri-admin, run the same way.
RunResult RunAdmin(const std::vector<std::string>& arguments, std::string_view input,
                   const std::filesystem::path& directory);

}  // namespace admin::testing
