/*
 * Stores text into fixed-size byte fields and reads it back as views that copy nothing, so a view
 * lasts only as long as its bytes. Both stores move what fits and then overwrite the whole
 * remainder, leaving no old bytes behind.
 */
#include "platform/runtime/text/text_bytes.h"

#include <algorithm>
#include <cstring>

namespace rt {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  // Empty or all-blank text has no last byte to find and gives an empty view.
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// memmove, not copy: a caller may store a piece of the field's own text back into it.
void StoreFixed(std::span<char> field, std::string_view text) {
  const std::size_t kept = std::min(field.size(), text.size());
  // An empty view may carry a null pointer, which memmove does not allow even for zero bytes.
  if (kept > 0) {
    std::memmove(field.data(), text.data(), kept);
  }
  std::fill(field.begin() + static_cast<std::ptrdiff_t>(kept), field.end(), ' ');
}

void StoreCString(std::span<char> buffer, std::string_view text) {
  // Without this, size - 1 would wrap around to a huge count.
  if (buffer.empty()) {
    return;
  }
  const std::size_t kept = std::min(buffer.size() - 1, text.size());
  if (kept > 0) {
    std::memmove(buffer.data(), text.data(), kept);
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(kept), buffer.end(), '\0');
}

std::string_view CStringView(std::span<const char> buffer) {
  const auto end = std::find(buffer.begin(), buffer.end(), '\0');
  return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.begin()));
}

}  // namespace rt
