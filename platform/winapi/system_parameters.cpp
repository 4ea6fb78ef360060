#include "platform/winapi/system_parameters.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/runtime/core/trace.h"
#include "platform/winapi/config_folder.h"

namespace {

constexpr const char* kKey = "DragFullWindows";
// Who switched the setting off: "<process id> <start time>", the start time telling a process apart
// from a later one that got the same number.
constexpr const char* kOwnerKey = "SwitchedOffBy";

std::filesystem::path SettingsFile() {
  const std::filesystem::path folder = winapi::ConfigFolder();
  return folder.empty() ? folder : folder / "desktop.ini";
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

bool HoldsKey(const std::string& line, std::string_view key) {
  const auto equals = line.find('=');
  return equals != std::string::npos && Trimmed(line.substr(0, equals)) == key;
}

// The value of the line "<key>=<value>", blanks around either side allowed; nullopt without one.
std::optional<std::string> ValueOf(const std::vector<std::string>& lines, std::string_view key) {
  for (const auto& line : lines) {
    if (HoldsKey(line, key)) return Trimmed(line.substr(line.find('=') + 1));
  }
  return std::nullopt;
}

// The value of the line "DragFullWindows=<0 or 1>": nullopt when it is something else, the
// desktop's default (on) when there is no such line.
std::optional<int> DragSetting(const std::vector<std::string>& lines) {
  const std::optional<std::string> value = ValueOf(lines, kKey);
  if (!value) return 1;
  if (*value == "0" || *value == "1") return *value == "1" ? 1 : 0;
  return std::nullopt;
}

// When the process started, in clock ticks after boot (the 22nd field of /proc/<pid>/stat); empty
// when there is no such process.
std::string StartTime(pid_t process) {
  std::ifstream in("/proc/" + std::to_string(process) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return {};
  // The command name in parentheses may hold blanks; the fields count from after its last ")".
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return {};
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  for (int number = 3; number <= 22 && fields >> field; ++number) {
  }
  return fields ? field : std::string();
}

// "<pid> <start time>", or the pid alone when the start time cannot be read.
std::string ThisProcess() {
  const std::string start = StartTime(getpid());
  return std::to_string(getpid()) + (start.empty() ? "" : " " + start);
}

// True while the process that the record names still runs; a record without a start time is taken
// for a process that runs while that process number does.
bool OwnerRuns(const std::string& owner) {
  std::istringstream fields(owner);
  long process = 0;
  if (!(fields >> process) || process <= 0) return false;
  std::string start;
  if (!(fields >> start)) return std::filesystem::exists("/proc/" + std::to_string(process));
  return StartTime(static_cast<pid_t>(process)) == start;
}

bool WriteSetting(const std::filesystem::path& file, int value) {
  std::vector<std::string> lines = ReadLines(file).value_or(std::vector<std::string>{"[Desktop]"});
  std::vector<std::string> kept;
  for (auto& line : lines) {
    if (!HoldsKey(line, kKey) && !HoldsKey(line, kOwnerKey)) kept.push_back(line);
  }
  kept.push_back(std::string(kKey) + "=" + std::to_string(value));
  if (value == 0) kept.push_back(std::string(kOwnerKey) + "=" + ThisProcess());
  lines = std::move(kept);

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
    if (pvParam == nullptr) return 0;
    std::error_code error;
    const bool missing = file.empty() || !std::filesystem::exists(file, error);
    const auto lines = missing ? std::optional(std::vector<std::string>{}) : ReadLines(file);
    std::optional<int> value = lines ? DragSetting(*lines) : std::nullopt;
    if (!value) {
      rt::trace::Write("desktop get failed");
      return 0;
    }
    if (*value == 0) {
      const std::optional<std::string> owner = ValueOf(*lines, kOwnerKey);
      if (owner && !OwnerRuns(*owner)) {
        rt::trace::Write("desktop get: left off by an ended process");
        value = 1;
      }
    }
    *static_cast<int*>(pvParam) = *value;
    rt::trace::Write("desktop get", *value);
    return 1;
  }
  if (uiAction == SPI_SETDRAGFULLWINDOWS) {
    const int value = uiParam != 0 ? 1 : 0;
    rt::trace::Write("desktop set", value, "flags", fWinIni);
    if ((fWinIni & SPIF_UPDATEINIFILE) != 0 && (file.empty() || !WriteSetting(file, value)))
      return 0;
    if ((fWinIni & SPIF_SENDCHANGE) != 0) rt::trace::Write("desktop broadcast", kKey);
    return 1;
  }
  return 0;
}

namespace winapi {

bool DragFullWindows() {
  int value = 1;
  SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &value, 0);
  return value != 0;
}

}  // namespace winapi
