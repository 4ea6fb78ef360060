/*
 * Takes the write access to paths away and gives it back on destruction. Add notes in held_ how
 * each path was made read-only, and the destructor goes by that note, not by the current user, to
 * undo it.
 */
#include "platform/testing/read_only_files.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ranges>
#include <system_error>

namespace test_support {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kWrites =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Sets or clears the immutable attribute; the errno of the refusal, or 0.
int SetImmutable(const fs::path& path, bool immutable) {
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW refuses a symbolic link
  // instead of marking its target.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  int flags = 0;
  // The flags are read first so that the file's other attributes survive the write.
  int result = ::ioctl(fd, FS_IOC_GETFLAGS, &flags);
  if (result == 0) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    result = ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  // Saved before close, which may change errno.
  const int cause = result == 0 ? 0 : errno;
  ::close(fd);
  return cause;
}

}  // namespace

ReadOnlyFiles::~ReadOnlyFiles() {
  // Last added, first restored: a path added twice gets its original permissions back last.
  for (const Held& held : std::views::reverse(held_)) {
    if (held.immutable) {
      SetImmutable(held.path, false);
    } else {
      std::error_code ignored;
      fs::permissions(held.path, held.permissions, ignored);
    }
  }
}

std::string ReadOnlyFiles::Add(const fs::path& path) {
  std::error_code error;
  const fs::perms permissions = fs::symlink_status(path, error).permissions();
  if (error) return path.string() + ": " + error.message();
  if (::geteuid() == 0) {
    if (const int cause = SetImmutable(path, true); cause != 0) {
      return "the immutable attribute cannot be set on " + path.string() + ": " +
             std::strerror(cause);
    }
    // Noted after success, so a refused path is left alone later.
    held_.push_back({path, true, permissions});
    return {};
  }
  fs::permissions(path, kWrites, fs::perm_options::remove, error);
  if (error) return path.string() + ": " + error.message();
  held_.push_back({path, false, permissions});
  return {};
}

}  // namespace test_support
