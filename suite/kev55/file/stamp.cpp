/*
 * Turns the stat numbers of a store file and its -wal file into one text, so that two states are
 * compared as strings.
 */
#include "suite/kev55/file/stamp.h"

#include <sys/stat.h>

#include <cerrno>

namespace kev55 {
namespace {

std::string Nanoseconds(const timespec& time) {
  // Not padded: 5 s and 7 ns give "5.7", which serves to compare, not to read as a decimal.
  return std::to_string(time.tv_sec) + "." + std::to_string(time.tv_nsec);
}

std::string Numbers(const struct stat& status) {
  return std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " +
         std::to_string(status.st_size) + " " + Nanoseconds(status.st_mtim) + " " +
         Nanoseconds(status.st_ctim);
}

}  // namespace

std::optional<std::string> StampOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  std::string stamp = Numbers(status);
  const std::string wal = file.string() + "-wal";
  struct stat wal_status {};
  if (::stat(wal.c_str(), &wal_status) == 0) {
    if (wal_status.st_size > 0) return stamp + " " + Numbers(wal_status);
  } else if (errno != ENOENT) {
    // Here the -wal file's state is unknown, which must not pass for "none".
    return std::nullopt;
  }
  return stamp + " -";
}

}  // namespace kev55
