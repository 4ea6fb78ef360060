/*
 * Scores how well a query fits a text, from 0 for no match to 100 for equality, after trimming
 * spaces and, by option, folding case. The bands do not overlap: 80 to 98 for a match at the
 * start, 60 to 78 at the start of a word, 40 to 58 elsewhere, 1 to 38 for scattered letters.
 * Within a band, a query that covers more of the text scores higher.
 */
#include "platform/classlib/fuzzy_class.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/runtime/text/codepage.h"

namespace classlib {
namespace {

std::string_view TrimAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Letters and digits of Windows-1252; everything else separates words.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x80)
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= 'a' && byte <= 'z');
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;
  switch (byte) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    default:
      return false;
  }
}

// `width` scaled by part / whole, where part < whole: 0 .. width - 1.
int Share(std::size_t part, std::size_t whole, int width) {
  return static_cast<int>(static_cast<std::size_t>(width) * part / whole);
}

// The query's bytes in order: the shortest span that ends where the leftmost match ends.
int SubsequenceScore(std::string_view text, std::string_view query) {
  std::size_t matched = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < text.size() && matched < query.size(); ++i) {
    if (text[i] == query[matched]) {
      ++matched;
      end = i;
    }
  }
  if (matched < query.size()) return 0;
  std::size_t start = end + 1;
  for (std::size_t left = query.size(); left > 0;) {
    --start;
    if (text[start] == query[left - 1]) --left;
  }
  return 1 + Share(query.size(), end - start + 1, 38);
}

}  // namespace

FuzzyClass::FuzzyClass() { ResetOptions(); }

void FuzzyClass::Init() {
  std::lock_guard lock(mutex_);
  ResetOptions();
}

void FuzzyClass::Kill() {
  std::lock_guard lock(mutex_);
  ResetOptions();
}

// Takes no lock itself: Init and Kill already hold it, and the constructor runs before the object
// is shared.
void FuzzyClass::ResetOptions() { options_ = {{kIgnoreCase, 1}, {kWordsOnly, 0}}; }

void FuzzyClass::SetOption(int option, int value) {
  std::lock_guard lock(mutex_);
  options_[option] = value;
}

int FuzzyClass::Option(int option) const {
  std::lock_guard lock(mutex_);
  const auto found = options_.find(option);
  // An option that was never set reads as 0.
  return found == options_.end() ? 0 : found->second;
}

int FuzzyClass::Match(std::string_view text, std::string_view query) const {
  const bool ignore_case = Option(kIgnoreCase) != 0;
  const bool words_only = Option(kWordsOnly) != 0;
  text = TrimAround(text);
  query = TrimAround(query);
  // Comes before the equality test, so an empty query scores 0 even against an empty text.
  if (query.empty()) return 0;
  const std::string folded_text = ignore_case ? rt::UpperCp1252(text) : std::string(text);
  const std::string folded_query = ignore_case ? rt::UpperCp1252(query) : std::string(query);
  const std::string_view t = folded_text;
  const std::string_view q = folded_query;
  if (t == q) return 100;
  if (q.size() > t.size()) return 0;

  int best = 0;
  // Steps on by one byte, so overlapping matches count and a later one at a word start can beat an
  // earlier one.
  for (std::size_t at = t.find(q); at != std::string_view::npos; at = t.find(q, at + 1)) {
    const std::size_t after = at + q.size();
    // A query that begins with a separator brings its own word boundary.
    const bool starts_word = at == 0 || !IsWordByte(t[at - 1]) || !IsWordByte(q.front());
    const bool ends_word = after == t.size() || !IsWordByte(t[after]) || !IsWordByte(q.back());
    if (words_only && !(starts_word && ends_word)) continue;
    // "BAR" in "TOOLBAR" gets 40 + 19 * 3 / 7 = 48; in "TOOL BAR" it gets 60 + 19 * 3 / 8 = 67.
    const int band = at == 0 ? 80 : starts_word ? 60 : 40;
    best = std::max(best, band + Share(q.size(), t.size(), 19));
  }
  if (best > 0 || words_only) return best;
  return SubsequenceScore(t, q);
}

}  // namespace classlib
