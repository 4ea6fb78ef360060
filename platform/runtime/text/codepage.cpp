#include "platform/runtime/text/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

namespace rt {
namespace {

constexpr char kReplacement = '?';

// U+FFFD in UTF-32LE, what the decoder puts for a byte that begins no well-formed character.
// Windows-1252 has no form for it, so it then becomes one "?" like any character the code page
// lacks.
constexpr std::string_view kUtf32Replacement("\xFD\xFF\x00\x00", 4);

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

  // Runs the converter over `input`. Wherever it refuses the byte in front of it (a byte it cannot
  // convert, or a sequence cut short at the end), that one byte is replaced by `replacement` and
  // the conversion goes on after it, so the loop ends whatever the converter reports.
  std::string Convert(std::string_view input, std::size_t out_per_in_byte,
                      std::string_view replacement) {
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
      if (output.size() - used < replacement.size()) {
        output.resize(output.size() * 2 + 16);
      }
      output.replace(used, replacement.size(), replacement);
      used += replacement.size();
      ++in;
      --in_left;
      iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(used);
    return output;
  }

 private:
  iconv_t descriptor_;
};

// One descriptor per direction for the whole process, opened on first use. A descriptor carries
// conversion state, so each conversion holds its direction's lock from start to end; conversions
// happen only at the program's edges, where the wait does not matter.
//
// UTF-8 is only decoded by iconv; the code points are then looked up in the code page's table.
// glibc's own UTF-8 to Windows-1252 converter cannot be trusted with what the code page lacks: it
// drops some such characters (the tag characters U+E0000..U+E007F) without reporting them, which
// would let "adm", an invisible tag and "in" arrive as "admin".
struct FromUtf8 {
  std::mutex mutex;
  Iconv decoder{"UTF-32LE", "UTF-8"};
};

struct FromCp1252 {
  std::mutex mutex;
  Iconv to_utf8{"UTF-8", "CP1252"};
};

// Never destroyed: a thread that still converts while the process ends (the reaper's, say) must not
// meet a closed converter.
FromUtf8& Utf8Converter() {
  static FromUtf8* const converter = new FromUtf8;
  return *converter;
}

FromCp1252& Cp1252Converter() {
  static FromCp1252* const converter = new FromCp1252;
  return *converter;
}

// The characters of the bytes 0x80..0x9F, 0 for the five bytes the code page leaves undefined.
// Every other byte stands for the Latin-1 character of its own value.
constexpr std::array<char32_t, 32> kCharactersOf80To9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

// The Windows-1252 byte of `code_point`, or "?" when the code page has none. The C1 controls
// U+0080..U+009F are not Latin-1 here: their byte values belong to the characters above.
constexpr char Cp1252Byte(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(code_point);
  }
  const auto found = std::find(kCharactersOf80To9F.begin(), kCharactersOf80To9F.end(), code_point);
  if (found == kCharactersOf80To9F.end()) {
    return kReplacement;
  }
  return static_cast<char>(0x80 + (found - kCharactersOf80To9F.begin()));
}

char32_t Utf32LeAt(std::string_view utf32, std::size_t at) {
  const auto byte = [&](std::size_t i) -> char32_t {
    return static_cast<unsigned char>(utf32[at + i]);
  };
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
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
  std::string utf32;
  {
    FromUtf8& converter = Utf8Converter();
    const std::lock_guard lock(converter.mutex);
    // Each byte in gives at most one code point, or one replacement, of four bytes.
    utf32 = converter.decoder.Convert(utf8, 4, kUtf32Replacement);
  }
  std::string cp1252;
  cp1252.reserve(utf32.size() / 4);
  for (std::size_t at = 0; at < utf32.size(); at += 4) {
    cp1252 += Cp1252Byte(Utf32LeAt(utf32, at));
  }
  return cp1252;
}

std::string Utf8FromCp1252(std::string_view cp1252) {
  FromCp1252& converter = Cp1252Converter();
  const std::lock_guard lock(converter.mutex);
  // No Windows-1252 byte needs more than three bytes of UTF-8 (the euro sign does).
  return converter.to_utf8.Convert(cp1252, 3, std::string_view(&kReplacement, 1));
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
