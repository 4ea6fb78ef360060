#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/run_program.h"
#include "platform/testing/temp_directory.h"
#include "suite/kev55/tests/store_fixture.h"

namespace admin::testing {

using kev55::testing::StorePlace;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::TempDirectory;

// The built tobri-admin, run as RunProgram runs a program.
RunResult RunAdmin(const std::vector<std::string>& arguments, std::string_view input,
                   const std::filesystem::path& directory);

// The words that name the store at the place on the tool's command line: its file, or the option
// (--server, --from-server, --to-server) and the server's connection string.
std::vector<std::string> StoreWords(const StorePlace& place, std::string_view server_option);

// The command on the store at the place, followed by the rest of its arguments.
std::vector<std::string> OnStore(std::string_view command, const StorePlace& place,
                                 const std::vector<std::string>& rest = {});

// Everything the tool lists of the store at the place, every kind one after the other; empty
// when a listing fails.
std::string ListEverything(const StorePlace& place, const std::filesystem::path& directory);

}  // namespace admin::testing
