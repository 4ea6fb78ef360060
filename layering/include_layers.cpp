#include "layering/include_layers.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace layering {
namespace {

// A folder that counts as one layer, and its height: a file includes its own layer and lower ones.
// The runtime's demo picks its display at its program entry, as the program does, so it sits over
// the Qt display.
struct Layer {
  std::string_view folder;
  int height;
};

constexpr Layer kLayers[] = {
    {"bench", 6},
    {"tobri", 5},
    {"suite", 4},
    {"platform/demo", 3},
    {"platform/qt", 2},
    {"platform/classlib", 1},
    {"platform/winapi", 1},
    {"platform/testing", 1},
    {"platform/runtime", 0},
};

bool IsUnder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

bool IsInFolderNamed(std::string_view path, std::string_view name) {
  const std::string inner = "/" + std::string(name) + "/";
  return path.starts_with(inner.substr(1)) || path.find(inner) != std::string_view::npos;
}

const Layer* LayerOf(std::string_view path) {
  for (const Layer& layer : kLayers) {
    if (IsUnder(path, layer.folder)) return &layer;
  }
  return nullptr;
}

bool IsTestCode(std::string_view file) { return IsInFolderNamed(file, "tests"); }

bool IsQtHeader(std::string_view included) {
  return included.size() >= 2 && included[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(included[1])) || included[1] == 't');
}

// The image-drawing tool of the program's resources paints with Qt but is not linked into anything.
bool MayIncludeQt(std::string_view file) {
  return IsUnder(file, "platform/qt") || IsUnder(file, "bench/qt") ||
         IsInFolderNamed(file, "tests/qt") || IsUnder(file, "tobri/resources/images");
}

// A quoted include is a path from the top of the tree when it starts with a layer's top folder.
std::string Resolved(std::string_view file, std::string_view included) {
  const std::filesystem::path path(included);
  const std::string top = path.begin() == path.end() ? std::string() : path.begin()->string();
  const bool from_top = top == "platform" || top == "suite" || top == "tobri" || top == "bench";
  const std::filesystem::path full =
      from_top ? path : std::filesystem::path(file).parent_path() / path;
  return full.lexically_normal().generic_string();
}

}  // namespace

Ruling RuleOnInclude(std::string_view file, std::string_view included, IncludeForm form) {
  if (form == IncludeForm::Angled) {
    if (IsQtHeader(included) && !MayIncludeQt(file)) {
      return {false,
              "only the Qt display, its tests and benchmarks (tests/qt/, bench/qt/) and the "
              "image-drawing tool include Qt"};
    }
    return {true, "a header from outside the tree"};
  }
  const std::string target = Resolved(file, included);
  const Layer* to = LayerOf(target);
  if (to == nullptr) return {false, "a quoted include names a file of the layered folders"};
  const Layer* from = LayerOf(file);
  if (from == nullptr) return {false, "the including file is outside the layered folders"};
  if (to->folder == "platform/testing" && from != to) {
    if (IsTestCode(file) || from->folder == "bench") return {true, "tests and benchmarks use it"};
    return {false, "platform/testing is included by tests and benchmarks only"};
  }
  if (from->folder == "tobri" && to->folder == "suite" && !IsUnder(file, "tobri/shell") &&
      !IsTestCode(file)) {
    return {false, "in tobri, only shell/ and the tests include the suite"};
  }
  if (from == to) return {true, "inside one layer"};
  if (from->height > to->height) return {true, "down the layers"};
  if (from->height == to->height) return {false, "across to a layer beside its own"};
  return {false, "up the layers"};
}

}  // namespace layering
