/*
 * Finds the includes that break the layer rules. OffendingIncludes walks the layered folders for
 * C++ files and opens them in sorted order, IncludesOf pulls the directives out of each, and
 * RuleOnInclude judges them one by one. Nothing here decides what is allowed.
 */
#include "layering/include_scan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace layering {
namespace {

bool IsCppSource(const std::filesystem::path& path) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".cxx"};
  return kExtensions.contains(path.extension().string());
}

}  // namespace

std::vector<Include> IncludesOf(std::istream& source) {
  static const std::regex kDirective(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
  std::vector<Include> includes;
  std::string text;
  std::smatch match;
  for (int line = 1; std::getline(source, text); ++line) {
    // A cheap look at the first character spares the regex on lines that cannot be directives; a
    // commented-out include starts with '/' and stops here.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text[first] != '#') continue;
    if (!std::regex_search(text, match, kDirective)) continue;
    includes.push_back(
        {line, match[2].str(), match[1].str() == "<" ? IncludeForm::Angled : IncludeForm::Quoted});
  }
  return includes;
}

std::vector<Offence> OffendingIncludes(const std::filesystem::path& source_root) {
  std::vector<std::string> files;
  for (const char* folder : kLayeredFolders) {
    // This throws when the folder does not exist, so all of kLayeredFolders must be present under
    // the root.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source_root / folder)) {
      if (entry.is_regular_file() && IsCppSource(entry.path())) {
        // RuleOnInclude expects a path from the top with forward slashes, on any platform.
        files.push_back(entry.path().lexically_relative(source_root).generic_string());
      }
    }
  }
  // Directory iteration has no fixed order; sorting keeps reports the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<Offence> offences;
  for (const std::string& file : files) {
    std::ifstream source(source_root / file);
    for (const Include& include : IncludesOf(source)) {
      const Ruling ruling = RuleOnInclude(file, include.included, include.form);
      if (!ruling.allowed) {
        offences.push_back({file, include.line, include.included, std::string(ruling.rule)});
      }
    }
  }
  return offences;
}

}  // namespace layering
