#include "platform/runtime/core/trace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/runtime/core/threads.h"

namespace rt::trace {
namespace {

std::mutex file_mutex;
std::FILE* file = nullptr;
std::atomic<bool> enabled{false};
const auto process_start = std::chrono::steady_clock::now();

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
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - process_start)
                          .count();
  std::lock_guard lock(file_mutex);
  if (file == nullptr) return;
  std::fprintf(file, "%lld %d %.*s\n", static_cast<long long>(micros), ThisThread(),
               static_cast<int>(words.size()), words.data());
  std::fflush(file);
}

}  // namespace rt::trace
