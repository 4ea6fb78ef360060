#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace classlib {

struct FileRead {
  enum class Outcome { Read, Missing, Failed };
  Outcome outcome = Outcome::Missing;
  std::string bytes;
  std::string error;  // why it failed, when it did
};

FileRead ReadWholeFile(const std::filesystem::path& path);

// Puts `bytes` in place of the file at `path` (through a symbolic link, at its target) in one step:
// they go to a new file beside it, which is then renamed over it, so a reader sees the old file or
// the new one and a failure leaves the old file as it was. The file keeps its permissions; a new
// one gets the usual ones for the process. Returns why it failed, or an empty text.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace classlib
