/*
 * Builds the problem reports for an INI file that names no store or two, and writes a report to
 * the trace and standard error.
 */
#include "suite/kev55/store_problem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"

namespace kev55 {

StoreProblem UnnamedStore(const classlib::INIClass& ini) {
  const std::filesystem::path ini_file = ini.FileName();
  // With an error code, exists does not throw; a path that cannot be examined counts as missing.
  std::error_code error;
  if (!std::filesystem::exists(ini_file, error)) {
    return {StoreProblem::Kind::NoIniFile,
            OpenFault::None,
            {},
            "security store not named: " + ini_file.string() + " does not exist"};
  }
  return {StoreProblem::Kind::NotNamed,
          OpenFault::None,
          {},
          "security store not named in " + ini_file.filename().string() + " ([KEV55], Store=)"};
}

StoreProblem StoreNamedTwice(const classlib::INIClass& ini) {
  return {StoreProblem::Kind::NamedTwice,
          OpenFault::None,
          {},
          "security store named twice in " +
              std::filesystem::path(ini.FileName()).filename().string() +
              " ([KEV55], Store= and Server=): name one"};
}

void Announce(const StoreProblem& problem) {
  rt::trace::Write(problem.reason);
  std::string line = rt::Utf8FromCp1252(problem.reason);
  for (char& c : line) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative, fall
    // below 0x20 and turn accented letters into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  std::fprintf(stderr, "tobri: %s\n", line.c_str());
}

}  // namespace kev55
