#include "suite/kev55/file/checked_stores.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace kev55 {
namespace {

namespace fs = std::filesystem;

// Enough for every store a user works with; the oldest lines go first.
constexpr std::size_t kMostStores = 64;
constexpr char kRecordName[] = "checked-stores";

// Threads of one process take turns; between processes the record is replaced whole, so that a
// reader sees one record or the other and a lost line only costs a check.
std::mutex record_mutex;

// The folder of the record: relative cache folders are not used, as the XDG rules say.
fs::path RecordFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
    return fs::path(cache) / "tobri";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return fs::path(home) / ".cache" / "tobri";
  }
  return {};
}

std::string KeyOf(const fs::path& store) {
  std::error_code error;
  const fs::path absolute = fs::absolute(store, error);
  return error ? std::string() : absolute.lexically_normal().string();
}

bool IsStampCharacter(char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '-'; }

// The line's store and stamp; false for a line of any other form.
bool Split(std::string_view line, std::string_view& stamp, std::string_view& key) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos || tab == 0) return false;
  stamp = line.substr(0, tab);
  key = line.substr(tab + 1);
  for (char c : stamp) {
    if (!IsStampCharacter(c)) return false;
  }
  return key.starts_with('/');
}

std::vector<std::string> ReadLines(const fs::path& record) {
  std::vector<std::string> lines;
  std::ifstream in(record);
  for (std::string line; std::getline(in, line);) {
    std::string_view stamp;
    std::string_view key;
    if (Split(line, stamp, key)) lines.push_back(std::move(line));
  }
  return lines;
}

// Makes the folder and the cache folder above it, for their owner only, as the XDG rules ask.
bool MakeFolder(const fs::path& folder) {
  for (const fs::path& each : {folder.parent_path(), folder}) {
    if (::mkdir(each.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool WriteWhole(const fs::path& record, const std::vector<std::string>& lines) {
  std::string temporary = record.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  bool written = true;
  for (std::size_t done = 0; written && done < text.size();) {
    const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
  }
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary.c_str(), record.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

bool CheckedAsItIs(const fs::path& store, std::string_view stamp) {
  const fs::path folder = RecordFolder();
  const std::string key = KeyOf(store);
  if (folder.empty() || key.empty()) return false;
  std::lock_guard lock(record_mutex);
  for (const std::string& line : ReadLines(folder / kRecordName)) {
    std::string_view recorded_stamp;
    std::string_view recorded_key;
    Split(line, recorded_stamp, recorded_key);
    if (recorded_key == key) return recorded_stamp == stamp;
  }
  return false;
}

void RememberChecked(const fs::path& store, std::string_view stamp) {
  const fs::path folder = RecordFolder();
  const std::string key = KeyOf(store);
  if (folder.empty() || key.empty() || key.find('\n') != std::string::npos) return;
  std::lock_guard lock(record_mutex);
  if (!MakeFolder(folder)) return;
  const fs::path record = folder / kRecordName;
  std::vector<std::string> lines = ReadLines(record);
  std::erase_if(lines, [&](const std::string& line) {
    std::string_view recorded_stamp;
    std::string_view recorded_key;
    Split(line, recorded_stamp, recorded_key);
    return recorded_key == key;
  });
  if (lines.size() >= kMostStores) lines.erase(lines.begin(), lines.end() - (kMostStores - 1));
  lines.push_back(std::string(stamp) + '\t' + key);
  WriteWhole(record, lines);
}

}  // namespace kev55
