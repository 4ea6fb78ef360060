/*
 * Fills in the parts that the security library's windows share, leaving the controls for each
 * caller to add to the returned definition.
 */
#include "suite/kev55/windows/library_window.h"

namespace kev55 {

rt::WindowDefinition LibraryWindow(std::string_view label, std::string caption, rt::Size size) {
  rt::WindowDefinition window;
  window.label = std::string(label);
  window.kind = rt::WindowKind::Modal;
  window.caption = std::move(caption);
  window.size = size;
  window.font = {"MS Sans Serif", 8, 400};
  return window;
}

}  // namespace kev55
