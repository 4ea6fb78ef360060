/*
 * Converts UTF-8 to UTF-32LE with iconv and assembles the resulting bytes into code points. Every
 * call opens and closes its own converter, so calls share no state.
 */
#include "suite/siblings/utf8_decoder.h"

#include <iconv.h>

#include <stdexcept>

namespace siblings {
namespace {

class Converter {
 public:
  Converter() : handle_(iconv_open("UTF-32LE", "UTF-8")) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no UTF-8 converter");
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t Handle() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
  const Converter converter;
  // A code point takes at least one byte in UTF-8 and four in UTF-32, so this room always
  // suffices.
  std::string wide(utf8.size() * 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = wide.data();
  std::size_t out_left = wide.size();
  if (iconv(converter.Handle(), &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
    return std::nullopt;
  }
  std::u32string code_points;
  const std::size_t written = wide.size() - out_left;
  for (std::size_t at = 0; at + 4 <= written; at += 4) {
    char32_t code_point = 0;
    // The highest byte comes last in little-endian order, so the loop runs backwards: E9 00 00 00
    // gives U+00E9.
    for (std::size_t byte = 4; byte-- > 0;) {
      code_point = (code_point << 8) | static_cast<unsigned char>(wide[at + byte]);
    }
    code_points.push_back(code_point);
  }
  return code_points;
}

}  // namespace siblings
