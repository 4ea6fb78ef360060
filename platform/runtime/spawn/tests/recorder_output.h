#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt::testing {

// What argv_recorder saw when it started.
struct RecorderOutput {
  std::vector<std::string> arguments;  // argv[0] first
  std::vector<int> descriptors;
  std::string blocked_signals;  // as /proc/self/status shows them, in hexadecimal
  std::string ignored_signals;
};

// Waits, with a deadline, for the recorder started elsewhere to leave its file, and reads it.
std::optional<RecorderOutput> AwaitRecorderOutput(const std::filesystem::path& file);

}  // namespace rt::testing
