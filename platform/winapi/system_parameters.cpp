#include "platform/winapi/system_parameters.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/core/trace.h"

namespace {

constexpr const char* kKey = "DragFullWindows";

std::filesystem::path SettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  if (config != nullptr && *config == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folder = std::filesystem::path(home) / ".config";
  } else {
    return {};
  }
  return folder / "tobri" / "desktop.ini";
}

std::optional<std::vector<std::string>> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

bool HoldsKey(const std::string& line) {
  const auto equals = line.find('=');
  return equals != std::string::npos && Trimmed(line.substr(0, equals)) == kKey;
}

// The value of the line "DragFullWindows=<0 or 1>", blanks around either side allowed.
std::optional<int> DragSetting(const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    if (!HoldsKey(line)) continue;
    const std::string value = Trimmed(line.substr(line.find('=') + 1));
    if (value == "0" || value == "1") return value == "1" ? 1 : 0;
    return std::nullopt;
  }
  return std::nullopt;
}

bool WriteSetting(const std::filesystem::path& file, int value) {
  std::vector<std::string> lines = ReadLines(file).value_or(std::vector<std::string>{"[Desktop]"});
  bool replaced = false;
  for (auto& line : lines) {
    if (!HoldsKey(line)) continue;
    line = std::string(kKey) + "=" + std::to_string(value);
    replaced = true;
  }
  if (!replaced) lines.push_back(std::string(kKey) + "=" + std::to_string(value));

  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto temporary = file.string() + ".tmp." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT fWinIni) {
  const std::filesystem::path file = SettingsFile();
  if (uiAction == SPI_GETDRAGFULLWINDOWS) {
    if (pvParam == nullptr || file.empty()) return 0;
    const auto lines = ReadLines(file);
    const auto value = lines ? DragSetting(*lines) : std::nullopt;
    if (!value) {
      rt::trace::Write("desktop get failed");
      return 0;
    }
    *static_cast<int*>(pvParam) = *value;
    rt::trace::Write("desktop get", *value);
    return 1;
  }
  if (uiAction == SPI_SETDRAGFULLWINDOWS) {
    const int value = uiParam != 0 ? 1 : 0;
    rt::trace::Write("desktop set", value, "flags", fWinIni);
    if ((fWinIni & SPIF_UPDATEINIFILE) != 0 && (file.empty() || !WriteSetting(file, value))) return 0;
    if ((fWinIni & SPIF_SENDCHANGE) != 0) rt::trace::Write("desktop broadcast", kKey);
    return 1;
  }
  return 0;
}
