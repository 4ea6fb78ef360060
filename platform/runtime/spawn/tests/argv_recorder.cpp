// Stand-in for a sibling program: writes what it was started with to the file named by
// ARGV_RECORDER_OUT and exits. Each argument is written with its length, so blanks, quotes and
// newlines inside it survive the trip. The blocked and ignored signal sets are copied from
// /proc/self/status as the kernel shows them.
#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<int> OpenDescriptors() {
  std::vector<int> descriptors;
  DIR* directory = opendir("/proc/self/fd");
  if (directory == nullptr) {
    return descriptors;
  }
  const int own = dirfd(directory);
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    if (const int descriptor = std::stoi(name); descriptor != own) {
      descriptors.push_back(descriptor);
    }
  }
  closedir(directory);
  return descriptors;
}

std::string SignalSet(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) {
      return line.substr(line.find_first_not_of(" \t", field.size() + 1));
    }
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  const char* out = std::getenv("ARGV_RECORDER_OUT");
  if (out == nullptr) {
    return 2;
  }
  const std::vector<int> descriptors = OpenDescriptors();
  // Written aside and renamed, so that a reader never sees half a record.
  const std::string part = std::string(out) + ".part";
  {
    std::ofstream file(part, std::ios::binary);
    file << "argc " << argc << '\n';
    for (int i = 0; i < argc; ++i) {
      const std::string argument = argv[i];
      file << "arg " << argument.size() << ' ' << argument << '\n';
    }
    for (const int descriptor : descriptors) {
      file << "fd " << descriptor << '\n';
    }
    file << "sigblk " << SignalSet("SigBlk") << '\n';
    file << "sigign " << SignalSet("SigIgn") << '\n';
    if (!file.flush()) {
      return 3;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, out, error);
  return error ? 4 : 0;
}
