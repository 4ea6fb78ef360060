#include "platform/runtime/text/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <string>
#include <system_error>

namespace rt {
namespace {

constexpr char kReplacement = '?';

class Iconv {
 public:
  Iconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
    if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::system_error(errno, std::generic_category(),
                              std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  ~Iconv() { iconv_close(descriptor_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Runs the converter over `input`; `rejected_length` tells how many bytes to replace by one "?"
  // wherever the converter refuses the bytes in front of it. At least one byte is always skipped,
  // so the loop ends whatever the converter reports.
  template <class RejectedLength>
  std::string Convert(std::string_view input, std::size_t out_per_in_byte,
                      RejectedLength rejected_length) {
    std::string output(input.size() * out_per_in_byte, '\0');
    // iconv's signature takes the input as char**; it never writes through it.
    char* in = const_cast<char*>(input.data());
    std::size_t in_left = input.size();
    std::size_t used = 0;
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    while (in_left > 0) {
      char* out = output.data() + used;
      std::size_t out_left = output.size() - used;
      const std::size_t result = iconv(descriptor_, &in, &in_left, &out, &out_left);
      const int error = errno;
      used = output.size() - out_left;
      if (result != static_cast<std::size_t>(-1)) {
        continue;
      }
      if (error == E2BIG) {
        output.resize(output.size() * 2 + 16);
        continue;
      }
      if (used == output.size()) {
        output.resize(output.size() * 2 + 16);
      }
      output[used++] = kReplacement;
      const std::size_t length = rejected_length(std::string_view(in, in_left));
      const std::size_t skipped = std::clamp<std::size_t>(length, 1, in_left);
      in += skipped;
      in_left -= skipped;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(used);
    return output;
  }

  // The length of the well-formed character at the start of `text`, or 0 when it starts with a
  // byte that begins none. Only for a converter from UTF-8 into a four-byte encoding.
  std::size_t FirstCharacterLength(std::string_view text) {
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    std::array<char, 4> code_point{};
    char* out = code_point.data();
    std::size_t out_left = code_point.size();
    iconv(descriptor_, &in, &in_left, &out, &out_left);
    return text.size() - in_left;
  }

 private:
  iconv_t descriptor_;
};

// One descriptor per direction for the whole process, opened on first use. A descriptor carries
// conversion state, so each conversion holds its direction's lock from start to end; conversions
// happen only at the program's edges, where the wait does not matter.
struct FromUtf8 {
  std::mutex mutex;
  Iconv to_cp1252{"CP1252", "UTF-8"};
  // glibc's own UTF-8 decoder tells a character Windows-1252 lacks from a malformed sequence, so
  // the two are told apart by the same rules that rejected them.
  Iconv decoder{"UTF-32LE", "UTF-8"};
};

struct FromCp1252 {
  std::mutex mutex;
  Iconv to_utf8{"UTF-8", "CP1252"};
};

FromUtf8& Utf8Converter() {
  static FromUtf8 converter;
  return converter;
}

FromCp1252& Cp1252Converter() {
  static FromCp1252 converter;
  return converter;
}

constexpr bool IsContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = static_cast<unsigned char>(byte);
  }
  for (std::size_t byte = 'a'; byte <= 'z'; ++byte) {
    table[byte] = static_cast<unsigned char>(byte - 0x20);
  }
  // à..þ sit 0x20 above À..Þ; ÷ (F7) sits above × (D7), which is no letter pair.
  for (std::size_t byte = 0xE0; byte <= 0xFE; ++byte) {
    if (byte != 0xF7) {
      table[byte] = static_cast<unsigned char>(byte - 0x20);
    }
  }
  table[0x9A] = 0x8A;  // š Š
  table[0x9C] = 0x8C;  // œ Œ
  table[0x9E] = 0x8E;  // ž Ž
  table[0xFF] = 0x9F;  // ÿ Ÿ
  return table;
}

constexpr std::array<unsigned char, 256> kUpperTable = MakeUpperTable();

}  // namespace

std::string Cp1252FromUtf8(std::string_view utf8) {
  FromUtf8& converter = Utf8Converter();
  const std::lock_guard lock(converter.mutex);
  return converter.to_cp1252.Convert(utf8, 1, [&converter](std::string_view rest) {
    return converter.decoder.FirstCharacterLength(rest);
  });
}

std::string Utf8FromCp1252(std::string_view cp1252) {
  FromCp1252& converter = Cp1252Converter();
  const std::lock_guard lock(converter.mutex);
  // No Windows-1252 byte needs more than three bytes of UTF-8 (the euro sign does).
  return converter.to_utf8.Convert(cp1252, 3, [](std::string_view) { return std::size_t{1}; });
}

std::string CutUtf8(std::string_view utf8, std::size_t max_chars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (i == 0 || !IsContinuation(utf8[i])) {
      if (chars == max_chars) {
        return std::string(utf8.substr(0, i));
      }
      ++chars;
    }
  }
  return std::string(utf8);
}

char UpperCp1252(char byte) {
  return static_cast<char>(kUpperTable[static_cast<unsigned char>(byte)]);
}

std::string UpperCp1252(std::string_view text) {
  std::string upper(text);
  for (char& byte : upper) {
    byte = UpperCp1252(byte);
  }
  return upper;
}

}  // namespace rt
