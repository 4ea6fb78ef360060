#pragma once

#include <span>
#include <string>
#include <string_view>

namespace layering {

enum class IncludeForm { Quoted, Angled };

struct Ruling {
  bool allowed;
  // The rule that decided, as a reader of a refusal needs it.
  std::string_view rule;
};

// Rules on one include by where the including file and the included one sit in the layers: tobri
// over suite over platform; inside platform, demo over qt over classlib, winapi and testing over
// runtime. `file` is the including file's path from the top of the source tree; a quoted `included`
// is a path from the top too, or else from the including file's folder.
Ruling RuleOnInclude(std::string_view file, std::string_view included, IncludeForm form);

// The path from the top of the source tree of a quoted include of `file`: the included path as it
// stands when it starts with a layer's top folder, else beside the including file.
std::string Resolved(std::string_view file, std::string_view included);

// A header that only a few translation units may reach, through any chain of includes: those of
// the folders named, and the tests and benchmarks. What the program and the other libraries need
// of the store sits behind headers that bring nothing else, so that a change to the store
// rebuilds the store and its tools, not the whole program.
struct NarrowHeader {
  std::string_view header;
  std::span<const std::string_view> reached_from;
};

inline constexpr std::string_view kStoreReachedFrom[] = {"suite/kev55/", "suite/admin/",
                                                         "suite/qx55/qx55.cpp"};
inline constexpr std::string_view kConnectionReachedFrom[] = {"suite/kev55/engine/",
                                                              "suite/kev55/store/",
                                                              "suite/kev55/file/",
                                                              "suite/kev55/server/",
                                                              "suite/kev55/kev55_library.cpp",
                                                              "suite/admin/"};

inline constexpr NarrowHeader kNarrowHeaders[] = {
    {"suite/kev55/store/security_store.h", kStoreReachedFrom},
    {"suite/kev55/engine/connection.h", kConnectionReachedFrom},
};

}  // namespace layering
