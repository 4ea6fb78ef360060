#include "platform/runtime/core/trace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/runtime/core/threads.h"

namespace rt::trace {
namespace {

std::mutex file_mutex;
std::FILE* file = nullptr;
std::atomic<bool> enabled{false};
const auto process_start = std::chrono::steady_clock::now();

// A value may hold any byte (an argument from the command line, a text from the store), and one
// with a line break would split its event or forge another. So control bytes, and the backslash
// that starts an escape, are written escaped; every other byte, Windows-1252 text included, goes
// out as it is, so words without such bytes keep the form readers of the trace rely on.
std::string Escaped(std::string_view words) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(words.size());
  for (const char byte : words) {
    const auto value = static_cast<unsigned char>(byte);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (value < 0x20 || value == 0x7F) {
      escaped += "\\x";
      escaped += kHexDigits[value >> 4];
      escaped += kHexDigits[value & 0xF];
    } else {
      escaped += byte;
    }
  }
  return escaped;
}

}  // namespace

void Open() {
  std::lock_guard lock(file_mutex);
  if (file != nullptr) return;
  const char* path = std::getenv("TOBRI_TRACE");
  if (path == nullptr || *path == '\0') return;
  file = std::fopen(path, "ae");
  enabled.store(file != nullptr, std::memory_order_release);
}

void Close() {
  std::lock_guard lock(file_mutex);
  enabled.store(false, std::memory_order_release);
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

bool Enabled() { return enabled.load(std::memory_order_acquire); }

void Line(std::string_view words) {
  const std::string line = Escaped(words);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - process_start)
                          .count();
  std::lock_guard lock(file_mutex);
  if (file == nullptr) return;
  std::fprintf(file, "%lld %d %.*s\n", static_cast<long long>(micros), ThisThread(),
               static_cast<int>(line.size()), line.data());
  std::fflush(file);
}

}  // namespace rt::trace
