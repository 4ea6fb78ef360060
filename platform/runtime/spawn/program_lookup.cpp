/*
 * Turns a bare program name into the path of a file that can be run. FindProgram refuses names
 * that could step out of a directory, then builds one candidate path per directory and returns the
 * first that passes the executable check. OwnDirectory supplies the directory its caller can have
 * searched first.
 */
#include "platform/runtime/spawn/program_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace rt {
namespace {

std::string BareNameProblem(std::string_view name) {
  // Checked first because stat and access take C strings: "a\0b" would be looked up as "a".
  if (name.find('\0') != std::string_view::npos) {
    return "the program name holds a NUL byte";
  }
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return "the program name \"" + std::string(name) + "\" is not a bare file name";
  }
  return {};
}

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  // A directory can pass access with X_OK too, so the regular-file test is what keeps it out.
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

std::string Candidate(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // Needs a non-empty directory; both callers first check for a leading slash.
  if (path.back() != '/') {
    path += '/';
  }
  path += name;
  return path;
}

}  // namespace

Result<std::string> FindProgram(std::string_view name, std::string_view own_directory,
                                std::string_view search_path) {
  if (std::string problem = BareNameProblem(name); !problem.empty()) {
    return Status::Failed(std::move(problem));
  }
  if (own_directory.starts_with('/')) {
    if (std::string path = Candidate(own_directory, name); IsExecutableFile(path)) {
      return path;
    }
  }
  while (!search_path.empty()) {
    const std::size_t colon = search_path.find(':');
    const std::string_view directory = search_path.substr(0, colon);
    // Consumed before the checks, so that continue still moves on: "/bin::/opt" gives "/bin", an
    // empty entry, then "/opt".
    search_path.remove_prefix(colon == std::string_view::npos ? search_path.size() : colon + 1);
    if (!directory.starts_with('/')) {
      continue;
    }
    if (std::string path = Candidate(directory, name); IsExecutableFile(path)) {
      return path;
    }
  }
  return Status::Failed("the program \"" + std::string(name) +
                        "\" was found neither beside this program nor on PATH");
}

std::string OwnDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    // FindProgram skips an empty directory and goes straight to the search path.
    return {};
  }
  return executable.parent_path().string();
}

}  // namespace rt
