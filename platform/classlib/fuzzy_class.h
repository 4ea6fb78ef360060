#pragma once

#include <map>
#include <mutex>
#include <string_view>

namespace classlib {

// Scores how well a text answers a query, from 0 (not at all) to 100 (the same text). Blanks
// around either do not count, so fixed texts score by their contents. From best to worst:
//   100      the same text;
//   80..98   the query begins the text;
//   60..78   the query begins a word inside the text;
//   40..58   the query is inside a word of the text;
//   1..38    the query's bytes are in the text in order, with others between them;
//   0        none of these, or an empty query.
// Within a band, the more of the text the query covers (or the closer together its bytes are, for
// the last band), the higher the score.
//
// Options (SetOption), each on when its value is not 0:
//   kIgnoreCase (1), on at first: letters compare in upper case, ASCII and the accented letters of
//     Windows-1252 alike;
//   kWordsOnly (2), off at first: only the query as a whole word (or as words) of the text counts,
//     so the last two bands score 0.
// Other option numbers are kept, and read back by Option, but change nothing. Any thread may call
// it.
class FuzzyClass {
 public:
  static constexpr int kIgnoreCase = 1;
  static constexpr int kWordsOnly = 2;

  FuzzyClass();
  virtual ~FuzzyClass() = default;
  FuzzyClass(const FuzzyClass&) = delete;
  FuzzyClass& operator=(const FuzzyClass&) = delete;

  // Both put every option back as it is at first and forget the others.
  void Init();
  void Kill();

  void SetOption(int option, int value);
  // The value last set, the first value of a known option, or 0.
  int Option(int option) const;

  int Match(std::string_view text, std::string_view query) const;

 private:
  void ResetOptions();

  mutable std::mutex mutex_;
  std::map<int, int> options_;
};

}  // namespace classlib
