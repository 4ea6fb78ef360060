#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/run_program.h"
#include "platform/testing/temp_directory.h"

namespace admin::testing {

using test_support::RunProgram;
using test_support::RunResult;
using test_support::TempDirectory;

// The built tobri-admin, run as RunProgram runs a program.
RunResult RunAdmin(const std::vector<std::string>& arguments, std::string_view input,
                   const std::filesystem::path& directory);

}  // namespace admin::testing
