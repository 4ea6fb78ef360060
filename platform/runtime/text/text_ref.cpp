/*
 * Picks the byte rules by the kind flag for each read, write and width, working directly on the
 * variable's bytes and keeping no copy.
 */
#include "platform/runtime/text/text_ref.h"

#include "platform/runtime/text/text_bytes.h"

namespace rt {

std::string_view TextRef::Get() const {
  if (fixed_) {
    return TrimBlanks(std::string_view(bytes_.data(), bytes_.size()));
  }
  return CStringView(bytes_);
}

void TextRef::Set(std::string_view text) {
  if (fixed_) {
    StoreFixed(bytes_, text);
  } else {
    StoreCString(bytes_, text);
  }
}

std::size_t TextRef::Width() const { return fixed_ ? bytes_.size() : bytes_.size() - 1; }

}  // namespace rt
