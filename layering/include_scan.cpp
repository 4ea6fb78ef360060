/*
 * Reads C++ sources as text, finds their #include lines and judges them in two ways.
 * OffendingIncludes puts each directive on its own before RuleOnInclude. TooWideReaches follows
 * quoted includes from file to file through TranslationUnitsReaching, so it also catches what a
 * single directive does not show. Both start from the sorted file list of SourcesUnder, whose
 * paths are relative to the source root with forward slashes, the form in which files and headers
 * are compared.
 */
#include "layering/include_scan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace layering {
namespace {

bool IsCppSource(const std::filesystem::path& path) {
  static const std::set<std::string> kExtensions = {".h", ".hpp", ".cpp", ".cc", ".cxx"};
  return kExtensions.contains(path.extension().string());
}

std::vector<std::string> SourcesUnder(const std::filesystem::path& source_root) {
  std::vector<std::string> files;
  for (const char* folder : kLayeredFolders) {
    // Throws when the folder does not exist, so all the layered folders must be there, even if
    // empty.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source_root / folder)) {
      if (entry.is_regular_file() && IsCppSource(entry.path())) {
        files.push_back(entry.path().lexically_relative(source_root).generic_string());
      }
    }
  }
  // Directory iteration has no fixed order; sorting here gives the callers their path order.
  std::sort(files.begin(), files.end());
  return files;
}

bool IsTestOrBenchmark(std::string_view file) {
  return file.starts_with("bench/") || file.find("/tests/") != std::string_view::npos;
}

// A plain prefix test, so the closing slash matters: "suite/kev55/store/" does not admit
// "suite/kev55/storeroom/a.cpp", while the same text without the slash would.
bool IsAllowedFrom(std::string_view file, std::span<const std::string_view> folders) {
  return std::any_of(folders.begin(), folders.end(),
                     [file](std::string_view folder) { return file.starts_with(folder); });
}

}  // namespace

std::vector<Include> IncludesOf(std::istream& source) {
  static const std::regex kDirective(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
  std::vector<Include> includes;
  std::string text;
  std::smatch match;
  for (int line = 1; std::getline(source, text); ++line) {
    const auto first = text.find_first_not_of(" \t");
    // Skips blank lines and spares the regex on ordinary code; other directives, such as #define,
    // fall to the regex below.
    if (first == std::string::npos || text[first] != '#') continue;
    if (!std::regex_search(text, match, kDirective)) continue;
    includes.push_back(
        {line, match[2].str(), match[1].str() == "<" ? IncludeForm::Angled : IncludeForm::Quoted});
  }
  return includes;
}

std::vector<Offence> OffendingIncludes(const std::filesystem::path& source_root) {
  const std::vector<std::string> files = SourcesUnder(source_root);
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

std::vector<std::string> TranslationUnitsReaching(const std::filesystem::path& source_root,
                                                  std::string_view header) {
  std::map<std::string, std::vector<std::string>> quoted;
  const std::vector<std::string> files = SourcesUnder(source_root);
  for (const std::string& file : files) {
    std::ifstream source(source_root / file);
    std::vector<std::string>& targets = quoted[file];
    for (const Include& include : IncludesOf(source)) {
      // Angled includes are not followed. Resolved makes a name given relative to the file
      // comparable with `header`.
      if (include.form == IncludeForm::Quoted) targets.push_back(Resolved(file, include.included));
    }
  }
  std::vector<std::string> reaching;
  for (const std::string& file : files) {
    if (!file.ends_with(".cpp")) continue;
    // Each path is queued once, so headers that include each other cannot keep the walk going.
    std::set<std::string> seen{file};
    std::vector<std::string> pending{file};
    bool reaches = false;
    while (!pending.empty() && !reaches) {
      const std::string next = std::move(pending.back());
      pending.pop_back();
      // A target that was not scanned gets an empty list here, which ends its chain.
      for (const std::string& target : quoted[next]) {
        reaches = reaches || target == header;
        if (seen.insert(target).second) pending.push_back(target);
      }
    }
    if (reaches) reaching.push_back(file);
  }
  return reaching;
}

std::vector<Offence> TooWideReaches(const std::filesystem::path& source_root,
                                    std::span<const NarrowHeader> headers) {
  std::vector<Offence> offences;
  for (const NarrowHeader& narrow : headers) {
    // A file that reaches two narrow headers gives two offences.
    for (const std::string& file : TranslationUnitsReaching(source_root, narrow.header)) {
      if (IsTestOrBenchmark(file) || IsAllowedFrom(file, narrow.reached_from)) continue;
      offences.push_back({file, 0, std::string(narrow.header),
                          "reaches a narrow header from outside the folders named for it"});
    }
  }
  return offences;
}

}  // namespace layering
