#pragma once

#include <filesystem>
#include <string_view>

// The record, kept per user, of the stores whose whole file was found sound, each with the stamp
// its files had then (file/stamp.h): $XDG_CACHE_HOME/tobri/checked-stores, else
// ~/.cache/tobri/checked-stores. A store whose files still have the recorded stamp has not changed
// since its check, so that the check need not read it again. One line a store, "<stamp>\t<absolute
// path>"; a line of any other form is ignored. The record is only a saving: one that cannot be read
// or written costs a check, never a refusal.

namespace kev55 {

// True when the record holds the store with this stamp.
bool CheckedAsItIs(const std::filesystem::path& store, std::string_view stamp);

// Records the store with this stamp in place of what the record held for it; a record that cannot
// be written is left as it was.
void RememberChecked(const std::filesystem::path& store, std::string_view stamp);

}  // namespace kev55
