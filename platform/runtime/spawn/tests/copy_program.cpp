/*
 * Puts a runnable copy of a program where a test wants it.
 */
#include "platform/runtime/spawn/tests/copy_program.h"

namespace rt::testing {

void CopyProgram(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  // Throws if the target already exists, so each copy needs a fresh path.
  std::filesystem::copy_file(from, to);
  std::filesystem::permissions(to, std::filesystem::perms::owner_all |
                                       std::filesystem::perms::group_read |
                                       std::filesystem::perms::group_exec);
}

}  // namespace rt::testing
