#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// Makes files and folders read-only for as long as it lives: for root, whom permissions do not
// stop, with the immutable attribute; for anyone else by taking their write permissions away.
// Declare it after the temporary directory that holds the paths, so that it gives them back their
// writes before the directory is removed.
class ReadOnlyFiles {
 public:
  ReadOnlyFiles() = default;
  ~ReadOnlyFiles();
  ReadOnlyFiles(const ReadOnlyFiles&) = delete;
  ReadOnlyFiles& operator=(const ReadOnlyFiles&) = delete;

  // Empty when the path is read-only now; otherwise why the file system would not make it so.
  std::string Add(const std::filesystem::path& path);

 private:
  struct Held {
    std::filesystem::path path;
    bool immutable;
    std::filesystem::perms permissions;
  };

  std::vector<Held> held_;
};

}  // namespace test_support
