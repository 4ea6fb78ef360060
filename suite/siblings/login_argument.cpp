/*
 * Splits the login argument at its commas, checks it and blanks the password where it lies in
 * memory. ReadLogin finds the commas once and gives the same positions to Check, which copies the
 * fields out, and to PasswordSpan, which says what to overwrite. Fields are counted from both
 * ends, the user from the front and step, group and company from the back, so extra commas fall to
 * the password.
 */
#include "suite/siblings/login_argument.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/siblings/utf8_decoder.h"

namespace siblings {
namespace {

constexpr char kWiped = 'x';
constexpr std::size_t kFields = 5;

// Tests code points, not bytes: U+0085 arrives as the bytes C2 85, and a byte in 80-9F may equally
// be the tail of an ordinary accented letter.
bool IsControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Can run before the text is known to be valid UTF-8, since a multibyte character has no byte
// below 0x80 and so cannot hold a comma.
std::vector<std::size_t> CommaPositions(std::string_view text) {
  std::vector<std::size_t> commas;
  for (std::size_t at = text.find(','); at != std::string_view::npos; at = text.find(',', at + 1)) {
    commas.push_back(at);
  }
  return commas;
}

// Where the password lies: from after the first comma up to the comma that opens the last three
// fields, or to the end when there are not enough fields to tell.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// For "admin,a,b,,c,1,ADM,01" the commas are at 5, 7, 9, 10, 12, 14 and 18: the span begins at 6
// and ends at the third comma from the end, 12, which covers "a,b,,c".
Span PasswordSpan(std::string_view text, const std::vector<std::size_t>& commas) {
  // Without a comma the span is empty, so ReadLogin overwrites nothing.
  if (commas.empty()) return {};
  const std::size_t begin = commas.front() + 1;
  if (commas.size() < kFields - 1) return {begin, text.size()};
  return {begin, commas[commas.size() - 3]};
}

LoginReading Refused(std::string error) { return LoginReading{std::nullopt, std::move(error)}; }

LoginReading Check(std::string_view text, const std::vector<std::size_t>& commas) {
  if (text.empty()) return Refused("el argumento de ingreso esta vacio");
  const auto code_points = DecodeUtf8(text);
  if (!code_points) return Refused("el argumento de ingreso no es UTF-8 valido");
  for (const char32_t code_point : *code_points) {
    if (IsControl(code_point))
      return Refused("el argumento de ingreso contiene un caracter de control");
  }
  // Must stay ahead of the field arithmetic below: with fewer than three commas, count - 3 would
  // wrap around.
  if (commas.size() < kFields - 1) {
    return Refused("el argumento de ingreso tiene " + std::to_string(commas.size() + 1) +
                   " campos; se esperan usuario,clave,paso,grupo,compania");
  }
  const std::size_t count = commas.size();
  // Copies the text into a string of its own, so a field does not point into the argument memory.
  const auto field = [&](std::size_t begin, std::size_t end) {
    return std::string(TrimTrailingBlanks(text.substr(begin, end - begin)));
  };
  Login login{
      .user = field(0, commas.front()),
      .step = field(commas[count - 3] + 1, commas[count - 2]),
      .group = field(commas[count - 2] + 1, commas[count - 1]),
      .company = field(commas[count - 1] + 1, text.size()),
  };
  if (login.user.empty()) return Refused("el argumento de ingreso no indica el usuario");
  // A blank step is trimmed to nothing and refused here too. The group has no such check and may
  // be empty.
  if (login.step.size() != 1) return Refused("el paso de ingreso no es un solo caracter");
  if (login.company.empty()) return Refused("el argumento de ingreso no indica la compania");
  return LoginReading{std::move(login), {}};
}

}  // namespace

LoginReading ReadLogin(char* argument) {
  const std::string_view text(argument);
  const std::vector<std::size_t> commas = CommaPositions(text);
  // Has to precede the overwriting, or the UTF-8 and control character checks would see the filler
  // instead of the password. A refused argument is wiped just the same.
  LoginReading reading = Check(text, commas);
  const Span password = PasswordSpan(text, commas);
  std::memset(argument + password.begin, kWiped, password.end - password.begin);
  return reading;
}

void WipeAfterFirstComma(char* argument) {
  char* const comma = std::strchr(argument, ',');
  if (comma != nullptr) std::memset(comma + 1, kWiped, std::strlen(comma + 1));
}

}  // namespace siblings
