/*
 * Waits for the record argv_recorder leaves behind and turns it back into a RecorderOutput. The
 * wait needs only the file's existence, because the recorder renames a finished file into place;
 * parsing then rejects unknown words and a wrong argument count.
 */
#include "platform/runtime/spawn/tests/recorder_output.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace rt::testing {
namespace {

bool AwaitFile(const std::filesystem::path& file) {
  // The steady clock keeps the limit right if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(file)) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::optional<RecorderOutput> Parse(std::ifstream& in) {
  RecorderOutput output;
  std::size_t argc = 0;
  for (std::string word; in >> word;) {
    if (word == "argc") {
      in >> argc;
    } else if (word == "arg") {
      std::size_t length = 0;
      in >> length;
      // Drops the single blank after the length, so the argument's own blanks survive: "arg 3 a b"
      // reads 3, skips one blank and takes the three bytes "a b".
      in.get();
      std::string argument(length, '\0');
      in.read(argument.data(), static_cast<std::streamsize>(length));
      output.arguments.push_back(std::move(argument));
    } else if (word == "fd") {
      int descriptor = -1;
      in >> descriptor;
      output.descriptors.push_back(descriptor);
    } else if (word == "sigblk") {
      in >> output.blocked_signals;
    } else if (word == "sigign") {
      in >> output.ignored_signals;
    } else {
      return std::nullopt;
    }
  }
  if (output.arguments.size() != argc) {
    return std::nullopt;
  }
  return output;
}

}  // namespace

std::optional<RecorderOutput> AwaitRecorderOutput(const std::filesystem::path& file) {
  if (!AwaitFile(file)) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  return Parse(in);
}

}  // namespace rt::testing
