#pragma once

#include <cstddef>
#include <optional>

namespace bench {

struct ProcessMemory {
  std::size_t resident_bytes = 0;
  std::size_t virtual_bytes = 0;
  // The part of the virtual size that may be read or written: without guard pages and without the
  // address space that malloc reserves for its arenas but has not opened yet.
  std::size_t accessible_bytes = 0;
};

// The calling process's memory, from /proc/self/statm and /proc/self/maps; nullopt when they cannot
// be read.
std::optional<ProcessMemory> ReadProcessMemory();

}  // namespace bench
