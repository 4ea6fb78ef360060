#pragma once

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

}  // namespace layering
