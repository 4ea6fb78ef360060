#include "layering/include_layers.h"

#include <cctype>
#include <filesystem>
#include <optional>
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

// The rooms of the security library, each a floor of its own: its face over its windows and its
// two engines, which sit beside each other over the store's logic, over the engines' common
// interface. A file directly in the library's folder is its face.
constexpr std::string_view kSecurityLibrary = "suite/kev55";
constexpr Layer kSecurityLibraryRooms[] = {
    {"suite/kev55/windows", 2}, {"suite/kev55/file", 2},   {"suite/kev55/server", 2},
    {"suite/kev55/store", 1},   {"suite/kev55/engine", 0},
};
constexpr Layer kSecurityLibraryFace = {kSecurityLibrary, 3};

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

// The room of a file of the security library, or null for one of its tests or outside it.
const Layer* RoomOf(std::string_view path) {
  if (!IsUnder(path, kSecurityLibrary) || IsTestCode(path)) return nullptr;
  for (const Layer& room : kSecurityLibraryRooms) {
    if (IsUnder(path, room.folder)) return &room;
  }
  const std::string_view inside = path.substr(kSecurityLibrary.size() + 1);
  return inside.find('/') == std::string_view::npos ? &kSecurityLibraryFace : nullptr;
}

std::optional<Ruling> RuleInsideTheSecurityLibrary(std::string_view file, std::string_view target) {
  const Layer* from = RoomOf(file);
  const Layer* to = RoomOf(target);
  if (from == nullptr || to == nullptr || from == to) return std::nullopt;
  if (from->height > to->height) return Ruling{true, "down the security library's rooms"};
  if (from->height == to->height) {
    return Ruling{false, "across to a room of the security library beside its own"};
  }
  return Ruling{false, "up the security library's rooms"};
}

bool IsQtHeader(std::string_view included) {
  return included.size() >= 2 && included[0] == 'Q' &&
         (std::isupper(static_cast<unsigned char>(included[1])) || included[1] == 't');
}

// The image-drawing tool of the program's resources paints with Qt but is not linked into anything.
bool MayIncludeQt(std::string_view file) {
  return IsUnder(file, "platform/qt") || IsUnder(file, "bench/qt") ||
         IsInFolderNamed(file, "tests/qt") || IsUnder(file, "tobri/resources/images");
}

}  // namespace

std::string Resolved(std::string_view file, std::string_view included) {
  const std::filesystem::path path(included);
  const std::string top = path.begin() == path.end() ? std::string() : path.begin()->string();
  const bool from_top = top == "platform" || top == "suite" || top == "tobri" || top == "bench";
  const std::filesystem::path full =
      from_top ? path : std::filesystem::path(file).parent_path() / path;
  return full.lexically_normal().generic_string();
}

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
  if (from == to) {
    return RuleInsideTheSecurityLibrary(file, target).value_or(Ruling{true, "inside one layer"});
  }
  if (from->height > to->height) return {true, "down the layers"};
  if (from->height == to->height) return {false, "across to a layer beside its own"};
  return {false, "up the layers"};
}

}  // namespace layering
