/*
 * Reads whole files and replaces them through a temporary file, directly on POSIX calls.
 * Descriptor closes what was opened on every way out, and a failed call's errno becomes the text
 * of the returned result. In WriteFileAtomically the order carries the guarantee: permissions,
 * bytes, fsync and close all succeed on the temporary file before the rename makes it visible
 * under the target's name.
 */
#include "platform/classlib/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace classlib {
namespace {

std::string Reason(int error) { return std::generic_category().message(error); }

// Sole owner of a descriptor; a negative number means there is nothing to close. Copies are barred
// because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closing is where some file systems report a failed write, so its result counts.
  int Close() {
    const int result = ::close(fd_);
    // Keeps the destructor from closing the number again, when it may already belong to another
    // open file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes; the loop goes on with the rest.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so the caller would otherwise report a stale reason.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// O_EXCL with a name no other writer in this process or another one uses at the same moment; the
// process's umask then applies to a new file as it would to any other.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::string prefix =
      "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The process id keeps processes apart and the counter keeps threads apart, as in
    // ".app.ini.4711.0.tmp".
    temporary = target.parent_path() / (prefix + std::to_string(counter.fetch_add(1)) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already taken is worth another try; any other error would come back.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

rt::Result<std::string, ReadFault> ReadWholeFile(const std::filesystem::path& path) {
  using Failing = rt::Result<std::string, ReadFault>::Failing;
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) {
    const int error = errno;
    return Failing::Failed(Reason(error), error == ENOENT ? ReadFault::Missing : ReadFault::Failed);
  }
  std::string bytes;
  constexpr std::size_t kChunk = 64 * 1024;
  for (;;) {
    const std::size_t size = bytes.size();
    // Grows by a chunk, reads into the new tail and cuts off what was not filled. A regular file
    // of 70000 bytes typically takes reads of 65536, 4464 and 0, the last marking the end.
    bytes.resize(size + kChunk);
    const ssize_t got = ::read(file.Get(), bytes.data() + size, kChunk);
    if (got < 0 && errno == EINTR) {
      bytes.resize(size);
      continue;
    }
    if (got < 0) return Failing::Failed(Reason(errno));
    bytes.resize(size + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

rt::Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path target = path;
  std::error_code ignored;
  // Renaming over a symbolic link would replace the link itself, so the file it leads to becomes
  // the target.
  if (std::filesystem::is_symlink(path, ignored)) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (!error) target = resolved;
  }
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;

  std::filesystem::path temporary;
  Descriptor file(CreateTemporaryBeside(target, temporary));
  if (file.Get() < 0) return rt::Status::Failed("cannot create a file beside it: " + Reason(errno));
  // Takes the error as an argument, so it is saved before unlink can change errno.
  const auto fail = [&temporary](std::string what, int error) {
    ::unlink(temporary.c_str());
    return rt::Status::Failed(what + Reason(error));
  };
  // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640.
  if (exists && ::fchmod(file.Get(), existing.st_mode & 07777) != 0)
    return fail("cannot set its permissions: ", errno);
  if (!WriteAll(file.Get(), bytes)) return fail("cannot write: ", errno);
  // Without this, a crash after the rename could leave the new name on incomplete contents.
  if (::fsync(file.Get()) != 0) return fail("cannot write: ", errno);
  if (file.Close() != 0) return fail("cannot write: ", errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot replace it: ", errno);

  // Best effort: the new name is in place already; this only hurries it to the disk.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Get() >= 0) ::fsync(directory.Get());
  return rt::Status::Done();
}

}  // namespace classlib
