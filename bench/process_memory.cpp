/*
 * Combines two sources: page counts from statm, scaled by the page size, and address ranges from
 * maps, summed unless they grant no access. A failure to read or parse either one yields nullopt
 * rather than partial figures.
 */
#include "bench/process_memory.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace bench {
namespace {

std::optional<std::size_t> AccessibleBytes() {
  std::ifstream maps("/proc/self/maps");
  if (!maps) return std::nullopt;
  std::size_t total = 0;
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::size_t start = 0;
    std::size_t end = 0;
    char dash = 0;
    std::string permissions;
    if (!(fields >> std::hex >> start >> dash >> end >> permissions) || dash != '-' ||
        permissions.size() < 3) {
      return std::nullopt;
    }
    // The end address is exclusive and both are hexadecimal: 1000-3000 with r--p adds 0x2000, or
    // 8192 bytes, while ---p adds nothing.
    if (permissions.compare(0, 3, "---") != 0) total += end - start;
  }
  return total;
}

}  // namespace

std::optional<ProcessMemory> ReadProcessMemory() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size_pages = 0;
  std::size_t resident_pages = 0;
  if (!(statm >> size_pages >> resident_pages)) return std::nullopt;
  const auto accessible = AccessibleBytes();
  if (!accessible) return std::nullopt;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return ProcessMemory{resident_pages * page, size_pages * page, *accessible};
}

}  // namespace bench
