/*
 * Creates a uniquely named directory and removes it on destruction.
 */
#include "platform/testing/temp_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace test_support {

TempDirectory::TempDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tobri-test.XXXXXX").string();
  // mkdtemp writes the final name into pattern, so path_ is set afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  path_ = pattern;
}

TempDirectory::~TempDirectory() {
  // With an error code remove_all reports failure without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
