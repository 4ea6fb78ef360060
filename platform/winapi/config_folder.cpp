#include "platform/winapi/config_folder.h"

#include <cstdlib>

namespace winapi {

std::filesystem::path ConfigFolder() {
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and would point into the working
  // directory.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return std::filesystem::path(config) / "tobri";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return std::filesystem::path(home) / ".config" / "tobri";
  }
  return {};
}

}  // namespace winapi
