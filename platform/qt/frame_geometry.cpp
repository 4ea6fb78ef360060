/*
 * Keeps the frame's position, size and maximised state in an ini file. Loading is all or nothing:
 * one missing or unusable value yields no geometry. Saving reads the existing file first, renders
 * the five values into its text and replaces it atomically, with failures returned as text.
 */
#include "platform/qt/frame_geometry.h"

#include <charconv>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/classlib/file_io.h"
#include "platform/classlib/ini_document.h"
#include "platform/winapi/config_folder.h"

namespace qtdisplay {
namespace {

constexpr std::string_view kSection = "Frame";
// No screen is this large: a bigger number is a damaged file.
constexpr int kLargest = 1 << 16;

// The whole value must be a number from least to kLargest, both included. "12px" is refused
// because parsing stops before the end, and so is "+5", since from_chars accepts no plus sign.
std::optional<int> Number(const classlib::IniDocument& document, std::string_view key, int least) {
  const std::optional<std::string_view> value = document.Find(kSection, key);
  if (!value) return std::nullopt;
  int number = 0;
  const char* end = value->data() + value->size();
  const auto [stop, error] = std::from_chars(value->data(), end, number);
  if (error != std::errc() || stop != end || number < least || number > kLargest)
    return std::nullopt;
  return number;
}

}  // namespace

// Without a configuration folder the path stays empty, which loading and saving both check for.
std::filesystem::path FrameGeometryFile() {
  const std::filesystem::path folder = winapi::ConfigFolder();
  return folder.empty() ? folder : folder / "frame.ini";
}

std::optional<FrameGeometry> LoadFrameGeometry(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  const rt::Result<std::string, classlib::ReadFault> read = classlib::ReadWholeFile(file);
  if (!read.Ok()) return std::nullopt;
  const classlib::IniDocument document = classlib::IniDocument::Parse(read.Value());
  // Positions may be negative, as on a screen left of or above the primary one; width and height
  // must be at least 1.
  const auto x = Number(document, "X", -kLargest);
  const auto y = Number(document, "Y", -kLargest);
  const auto width = Number(document, "Width", 1);
  const auto height = Number(document, "Height", 1);
  const auto maximised = Number(document, "Maximized", 0);
  // Number lets a Maximized of 2 through, so the upper bound is checked here, after the test that
  // there is a value at all.
  if (!x || !y || !width || !height || !maximised || *maximised > 1) return std::nullopt;
  return FrameGeometry{QRect(*x, *y, *width, *height), *maximised == 1};
}

std::string SaveFrameGeometry(const std::filesystem::path& file, const FrameGeometry& geometry) {
  if (file.empty()) return "there is no configuration folder";
  const rt::Result<std::string, classlib::ReadFault> read = classlib::ReadWholeFile(file);
  // A failed read ends the save, because writing on would replace the old content with these
  // entries alone. Any other result without text, starts from an empty document.
  if (read.GetKind() == classlib::ReadFault::Failed) return read.Error();
  const std::string old_text = read.Ok() ? read.Value() : std::string();
  const auto text = [](int number) { return std::to_string(number); };
  const std::string section(kSection);
  const std::vector<classlib::IniEntry> entries = {
      {section, "X", text(geometry.normal.x())},
      {section, "Y", text(geometry.normal.y())},
      {section, "Width", text(geometry.normal.width())},
      {section, "Height", text(geometry.normal.height())},
      {section, "Maximized", geometry.maximised ? "1" : "0"},
  };
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return "cannot make its folder: " + error.message();
  return classlib::WriteFileAtomically(file, classlib::IniDocument::Parse(old_text).Render(entries))
      .Error();
}

}  // namespace qtdisplay
