#pragma once

#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

#include "layering/include_layers.h"

namespace layering {

struct Include {
  int line;
  std::string included;
  IncludeForm form;
};

// The #include directives of a source text, in order, with their 1-based line numbers.
std::vector<Include> IncludesOf(std::istream& source);

struct Offence {
  std::string file;
  int line;
  std::string included;
  std::string rule;
};

// The folders of the source tree that hold layers; each is walked whole.
inline constexpr const char* kLayeredFolders[] = {"platform", "suite", "tobri", "bench"};

// Every include of a C++ source or header under the layered folders of `source_root` that the
// layers refuse, files in path order.
std::vector<Offence> OffendingIncludes(const std::filesystem::path& source_root);

// The translation units (.cpp files) under the layered folders that include `header`, a path from
// the top of the tree, directly or through other headers of the tree, in path order.
std::vector<std::string> TranslationUnitsReaching(const std::filesystem::path& source_root,
                                                  std::string_view header);

// Every translation unit outside the tests and benchmarks that reaches one of `headers` from
// outside the folders named for it (line 0: the reach runs through a chain of includes).
std::vector<Offence> TooWideReaches(const std::filesystem::path& source_root,
                                    std::span<const NarrowHeader> headers);

}  // namespace layering
