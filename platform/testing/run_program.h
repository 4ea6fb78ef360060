#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct RunResult {
  int exit_code = -1;  // -1 when the program could not run or did not exit by itself
  std::string out;
  std::string err;
};

// Runs the program with the arguments in `directory`, without a shell, its standard input read
// from `input` (a file, so it is never a terminal), and collects what it printed.
RunResult RunProgram(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments, std::string_view input,
                     const std::filesystem::path& directory);

}  // namespace test_support
