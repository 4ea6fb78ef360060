#pragma once

#include <QRect>
#include <filesystem>
#include <optional>
#include <string>

namespace qtdisplay {

// Where a person left the frame: its normal geometry (the client area's place and size on the
// screen, in pixels, the one it returns to when it is no longer maximised) and whether it was
// maximised.
struct FrameGeometry {
  QRect normal;
  bool maximised = false;
  friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};

// The file that keeps it for the user: frame.ini of the program's configuration folder; empty when
// there is no such folder.
std::filesystem::path FrameGeometryFile();

// The geometry the file keeps; nullopt when there is no file, or it cannot be read, or it does not
// hold a whole geometry of sensible numbers (a person who edited it by hand, a half-written file).
std::optional<FrameGeometry> LoadFrameGeometry(const std::filesystem::path& file);

// Keeps the geometry in the file, replacing it in one step and keeping its other lines. Returns why
// it could not, or an empty text.
std::string SaveFrameGeometry(const std::filesystem::path& file, const FrameGeometry& geometry);

}  // namespace qtdisplay
