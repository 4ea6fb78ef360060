#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/runtime/result/result.h"
#include "platform/runtime/result/status.h"

namespace classlib {

enum class ReadFault { None, Missing, Failed };

// The file's bytes, or why they could not be read: Missing when there is no such file.
rt::Result<std::string, ReadFault> ReadWholeFile(const std::filesystem::path& path);

// Puts `bytes` in place of the file at `path` (through a symbolic link, at its target) in one step:
// they go to a new file beside it, which is then renamed over it, so a reader sees the old file or
// the new one and a failure leaves the old file as it was. The file keeps its permissions; a new
// one gets the usual ones for the process.
rt::Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace classlib
