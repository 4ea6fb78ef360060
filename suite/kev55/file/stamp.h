#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kev55 {

// What tells one state of a store's files from another without reading them: the device, inode,
// size, modification and status-change times (with their nanoseconds) of the file and of its -wal
// file, which holds the changes saved since the last checkpoint. A -wal file that is missing or
// empty holds nothing and counts as none, so that the one SQLite makes and removes again for a
// session that only reads leaves the stamp as it was. The status-change time is kept because no
// program can set it back: a file rewritten in place whose modification time was then restored
// still shows a new stamp. Nullopt when the file cannot be examined.
std::optional<std::string> StampOf(const std::filesystem::path& file);

}  // namespace kev55
