/*
 * Judges the cost that a stored password hash or a user's login keys claim, without computing any
 * hash. A hash text is first parsed strictly into its parameters, and the first departure from the
 * form ends the parse; login keys arrive as numbers and sizes already. Both ways meet in one
 * judgement, which tests the bounds first and compares with today's parameters only what passed
 * them. No state is kept between calls.
 */
#include "suite/kev55/store/stored_hash.h"

#include <sodium.h>

#include <charconv>
#include <limits>

namespace kev55 {
namespace {

constexpr std::uint32_t kLeastMemoryKib = 19 * 1024;
constexpr std::uint32_t kMostMemoryKib = 1024 * 1024;
constexpr std::uint32_t kMostPasses = 10;
constexpr std::uint32_t kOnePassFromKib = 64 * 1024;
constexpr std::size_t kLeastSaltBytes = 16;
constexpr std::size_t kMostSaltBytes = 32;
constexpr std::size_t kHashBytes = 32;

// libsodium gives its memory limit in bytes while a hash states KiB, hence the division: 64 MiB
// becomes 65536.
constexpr HashParameters kToday{
    static_cast<std::uint32_t>(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024),
    static_cast<std::uint32_t>(crypto_pwhash_OPSLIMIT_INTERACTIVE), 1};
constexpr HashParameters kCheapestAccepted{kLeastMemoryKib, 2, 1};

// Why parameters are outside the bounds; empty when they are inside.
constexpr std::string_view OutOfBounds(const HashParameters& parameters) {
  if (parameters.memory_kib < kLeastMemoryKib || parameters.memory_kib > kMostMemoryKib) {
    return "out of bounds: memory outside 19 MiB to 1 GiB";
  }
  if (parameters.passes < 1 || parameters.passes > kMostPasses) {
    return "out of bounds: passes outside 1 to 10";
  }
  // Passes are at least 1 by now, so this concerns exactly one pass: 65536 KiB with one pass is
  // accepted, 65535 is not.
  if (parameters.passes < 2 && parameters.memory_kib < kOnePassFromKib) {
    return "out of bounds: one pass needs at least 64 MiB";
  }
  if (parameters.lanes != 1) return "out of bounds: parallelism other than 1";
  return {};
}

// Checked at build time, so that a libsodium whose interactive limits lay outside the bounds would
// stop the build instead of making hashes the store then refuses.
static_assert(OutOfBounds(kToday).empty(), "today's parameters must be inside the bounds");
static_assert(OutOfBounds(kCheapestAccepted).empty());

// Takes the text up to the next `stop` (or the end) off the front of `rest`.
std::string_view TakeField(std::string_view& rest, char stop) {
  const std::size_t end = rest.find(stop);
  const std::string_view field = rest.substr(0, end);
  // Without a stop the whole text is the field and nothing remains. A stop at the very end leaves
  // nothing either, so a caller that must tell the two apart has to look at the text itself.
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return field;
}

// "<name>=<number>" with the number in decimal, without sign or leading zero.
bool ReadNumber(std::string_view field, std::string_view name, std::uint32_t& out) {
  if (!field.starts_with(name) || field.size() <= name.size() || field[name.size()] != '=') {
    return false;
  }
  const std::string_view digits = field.substr(name.size() + 1);
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  // A number above 4294967295 comes back as an error here, so it is refused and does not wrap to a
  // small one.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return error == std::errc() && end == digits.data() + digits.size();
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  // The padding sign '=' ends here as well, which is how padded text is refused.
  return -1;
}

// The number of bytes that the text encodes in standard base64 without padding, or nullopt when it
// is not such a text: a stray character, a length no byte count has, or bits set past the last
// byte (two texts for the same bytes).
std::optional<std::size_t> Base64Bytes(std::string_view text) {
  // Four characters carry three bytes; a single one left over carries 6 bits, less than a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  int last = 0;
  for (char c : text) {
    last = Base64Value(c);
    if (last < 0) return std::nullopt;
  }
  // Two characters left over hold 12 bits, one byte and 4 spare bits; three hold 18, two bytes and
  // 2 spare. The spare bits must be zero. A 32-byte hash has 43 characters: 10 groups give 30
  // bytes and the tail of 3 gives 2.
  const std::size_t tail = text.size() % 4;
  if ((tail == 2 && (last & 0x0F) != 0) || (tail == 3 && (last & 0x03) != 0)) return std::nullopt;
  return text.size() / 4 * 3 + (tail == 0 ? 0 : tail - 1);
}

}  // namespace

std::optional<HashParameters> ReadHashParameters(std::string_view hash) {
  constexpr std::string_view kPrefix = "$argon2id$v=19$";
  if (!hash.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = hash.substr(kPrefix.size());
  const std::string_view costs = TakeField(rest, '$');
  const std::string_view salt = TakeField(rest, '$');
  const std::string_view digest = rest;
  if (digest.find('$') != std::string_view::npos) return std::nullopt;

  std::string_view cost_fields = costs;
  HashParameters parameters;
  // The tests run left to right, so the fields must come as m, t, p. A fourth field leaves
  // cost_fields filled, but "p=1," leaves it empty, hence the look at the last character; costs
  // cannot be empty there, as three fields were read from it.
  if (!ReadNumber(TakeField(cost_fields, ','), "m", parameters.memory_kib) ||
      !ReadNumber(TakeField(cost_fields, ','), "t", parameters.passes) ||
      !ReadNumber(TakeField(cost_fields, ','), "p", parameters.lanes) || !cost_fields.empty() ||
      costs.back() == ',') {
    return std::nullopt;
  }
  const std::optional<std::size_t> salt_bytes = Base64Bytes(salt);
  const std::optional<std::size_t> hash_bytes = Base64Bytes(digest);
  // An empty optional never equals kHashBytes, so a digest that is not proper base64 is refused by
  // the same comparison.
  if (!salt_bytes || *salt_bytes < kLeastSaltBytes || *salt_bytes > kMostSaltBytes ||
      hash_bytes != kHashBytes) {
    return std::nullopt;
  }
  return parameters;
}

HashParameters ParametersOf(HashCost cost) {
  return cost == HashCost::Interactive ? kToday : kCheapestAccepted;
}

namespace {

HashJudgement JudgeParameters(const HashParameters& parameters) {
  if (const std::string_view why = OutOfBounds(parameters); !why.empty()) {
    return {HashStanding::OutOfBounds, why};
  }
  // Falling short in either is enough: 128 MiB with one pass is inside the bounds but below
  // today's two passes. Costs above today's count as Current.
  if (parameters.memory_kib < kToday.memory_kib || parameters.passes < kToday.passes) {
    return {HashStanding::BelowToday, "below today's parameters"};
  }
  return {HashStanding::Current, {}};
}

}  // namespace

HashJudgement JudgeStoredHash(std::string_view hash) {
  const std::optional<HashParameters> parameters = ReadHashParameters(hash);
  if (!parameters) {
    return {HashStanding::OutOfBounds,
            "out of bounds: not an Argon2id hash of version 19 in the "
            "form the store writes"};
  }
  return JudgeParameters(*parameters);
}

HashJudgement JudgeLoginKeys(long long passes, long long memory_kib, std::size_t salt_bytes,
                             std::size_t stored_key_bytes, std::size_t server_key_bytes) {
  if (salt_bytes < kLeastSaltBytes || salt_bytes > kMostSaltBytes ||
      stored_key_bytes != kHashBytes || server_key_bytes != kHashBytes) {
    return {HashStanding::OutOfBounds,
            "out of bounds: login keys not in the form the store writes"};
  }
  // A number no uint32 holds is judged as 0, which is outside the bounds too.
  const auto held = [](long long number) {
    // A bare cast would wrap: 4295032832 KiB would become 65536 and pass for 64 MiB.
    return number < 0 || number > std::numeric_limits<std::uint32_t>::max()
               ? std::uint32_t{0}
               : static_cast<std::uint32_t>(number);
  };
  return JudgeParameters({held(memory_kib), held(passes), 1});
}

}  // namespace kev55
