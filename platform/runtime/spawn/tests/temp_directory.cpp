/*
 * Creates a uniquely named directory for a test and deletes it with the object; CopyProgram fills
 * such directories with runnable copies.
 */
#include "platform/runtime/spawn/tests/temp_directory.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace rt::testing {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "spawn_tests.XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

void CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(from, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all |
                                       std::filesystem::perms::group_read |
                                       std::filesystem::perms::group_exec);
}

}  // namespace rt::testing
