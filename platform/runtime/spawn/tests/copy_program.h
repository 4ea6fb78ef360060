#pragma once

#include <filesystem>

namespace rt::testing {

// Copies a program to `to` (creating its directory) and makes the copy executable.
void CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rt::testing
