#pragma once

#include <filesystem>

namespace winapi {

// The program's folder of per-user settings: $XDG_CONFIG_HOME/tobri when that names an absolute
// folder, else ~/.config/tobri; empty when neither can be told (no HOME either). Never the working
// directory. The folder may not exist yet.
std::filesystem::path ConfigFolder();

}  // namespace winapi
