/*
 * Turns a list's column format string into a ColumnFormat in one left-to-right pass, and works out
 * which record fields that column reads. A fresh Parser serves each call; its steps share one
 * cursor, and a step either moves the cursor past what it accepted or records a fault and returns
 * false, which ends the pass. Width, alignment and indent are taken in that order, then modifiers
 * until the text runs out. A recorded fault wins over the partly filled column, so callers see a
 * whole column or an error.
 */
#include "platform/runtime/listformat/list_format.h"

#include <cstdio>
#include <string>

namespace rt {
namespace {

// Widths, indents and picture widths are 16-bit values where the display takes them.
constexpr int kMaxNumber = 32767;

// Compares with ASCII digits directly, so the locale plays no part and a negative char needs no
// cast.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Describe(char c) {
  if (c >= 0x20 && c < 0x7F) {
    return std::string("'") + c + "'";
  }
  char hex[16];
  // The inner cast keeps a byte above 0x7F from being sign-extended where char is signed: 0xE9
  // prints as 0xE9, not 0xFFFFFFE9.
  std::snprintf(hex, sizeof hex, "byte 0x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(c)));
  return hex;
}

class Parser {
 public:
  explicit Parser(std::string_view format) : format_(format) {}

  Result<ColumnFormat> Parse() {
    if (format_.empty()) {
      Fail(0, "the format is empty, expected a column width");
    } else if (Number("a column width", column_.width) && AlignmentLetter() && Indent()) {
      // A modifier that returns true has moved pos_ forward, which is what lets this loop end.
      while (pos_ < format_.size() && Modifier()) {
      }
    }
    // The steps' bools only stop the pass; error_ decides the outcome, so a step that returns
    // false must have gone through Fail.
    if (!error_.empty()) {
      return Status::Failed(error_);
    }
    return column_;
  }

 private:
  std::string Found() const {
    return pos_ < format_.size() ? Describe(format_[pos_]) : std::string("the end of the format");
  }

  // Takes a 0-based position and reports it 1-based. It returns false so that a step can fail in
  // one return statement.
  bool Fail(std::size_t position, const std::string& fault) {
    error_ = "list format \"" + std::string(format_) + "\", position " +
             std::to_string(position + 1) + ": " + fault;
    return false;
  }

  bool Number(const std::string& what, int& value) {
    const std::size_t start = pos_;
    if (pos_ >= format_.size() || !IsDigit(format_[pos_])) {
      return Fail(pos_, "expected " + what + ", found " + Found());
    }
    value = 0;
    for (; pos_ < format_.size() && IsDigit(format_[pos_]); ++pos_) {
      value = value * 10 + (format_[pos_] - '0');
      // Checked after each digit, so value stays far below int overflow however long the number
      // is: 99999999999 stops at 99999. The fault points at the number's first digit.
      if (value > kMaxNumber) {
        return Fail(start, what + " above " + std::to_string(kMaxNumber) + " is out of range");
      }
    }
    return true;
  }

  bool AlignmentLetter() {
    // The end of the text stands in as '\0' and falls to the default case; Found() tells it from a
    // real zero byte by looking at pos_.
    const char letter = pos_ < format_.size() ? format_[pos_] : '\0';
    switch (letter) {
      case 'L':
        column_.alignment = Alignment::Left;
        break;
      case 'R':
        column_.alignment = Alignment::Right;
        break;
      case 'C':
        column_.alignment = Alignment::Centre;
        break;
      case 'D':
        column_.alignment = Alignment::Decimal;
        break;
      default:
        return Fail(pos_, "expected the alignment L, R, C or D, found " + Found());
    }
    ++pos_;
    return true;
  }

  // The indent is optional: without a '(' nothing is consumed and column_.indent keeps its 0. Once
  // opened, it needs a number and a ')'.
  bool Indent() {
    if (pos_ >= format_.size() || format_[pos_] != '(') {
      return true;
    }
    ++pos_;
    if (!Number("an indent", column_.indent)) {
      return false;
    }
    if (pos_ >= format_.size() || format_[pos_] != ')') {
      return Fail(pos_, "expected ')' to close the indent, found " + Found());
    }
    ++pos_;
    return true;
  }

  bool Modifier() {
    const char c = format_[pos_];
    // Tested before the modifier set, so that "88L(2)40R" is told about its second column instead
    // of an unexpected '4'.
    if (IsDigit(c)) {
      return Fail(pos_, "a second column starts here; this list has one column");
    }
    if (std::string_view("*ITQ|M@").find(c) == std::string_view::npos) {
      return Fail(pos_,
                  "unexpected " + Describe(c) + ", expected one of the modifiers * I T Q | M @");
    }
    // Recorded before the switch, so the once-only rule covers Q and @ too, though they are parsed
    // elsewhere.
    if (seen_.find(c) != std::string::npos) {
      return Fail(pos_, "the modifier " + Describe(c) + " appears a second time");
    }
    seen_ += c;
    switch (c) {
      case '*':
        column_.colours = true;
        break;
      case 'I':
        column_.icon = true;
        break;
      case 'T':
        column_.tree = true;
        break;
      case '|':
        column_.right_border = true;
        break;
      case 'M':
        column_.resizable = true;
        break;
      case 'Q':
        // Tip and Picture move pos_ past their own text, so they return here and skip the shared
        // step below.
        return Tip();
      default:
        return Picture();
    }
    ++pos_;
    return true;
  }

  bool Tip() {
    ++pos_;
    if (pos_ >= format_.size() || format_[pos_] != '\'') {
      return Fail(pos_, "expected ' to open the tool tip after Q, found " + Found());
    }
    const std::size_t open = pos_;
    const std::size_t close = format_.find('\'', open + 1);
    if (close == std::string_view::npos) {
      return Fail(open, "the tool tip text is never closed by '");
    }
    // The text runs to the next quote, so a tip cannot contain one; Q'' is accepted and gives an
    // empty tip.
    column_.tip = std::string(format_.substr(open + 1, close - open - 1));
    pos_ = close + 1;
    return true;
  }

  bool Picture() {
    const std::size_t open = pos_;
    const std::size_t close = format_.find('@', open + 1);
    if (close == std::string_view::npos) {
      return Fail(open, "the picture is never closed by @");
    }
    // Reading format_[pos_] is within bounds because a closing @ was found at or after it; for
    // "@@" it is that closing sign, which is refused as not being 's'.
    pos_ = open + 1;
    if (format_[pos_] != 's') {
      return Fail(pos_, "expected a text picture s<width>, found " + Found());
    }
    ++pos_;
    if (!Number("a picture width", column_.picture_width)) {
      return false;
    }
    // The digits must reach exactly to the closing @: in "@s1x@" the number stops at x, which is
    // reported.
    if (pos_ != close) {
      return Fail(pos_, "expected @ to close the picture, found " + Found());
    }
    if (column_.picture_width == 0) {
      return Fail(open + 2, "a picture width of 0 shows nothing");
    }
    column_.picture = std::string(format_.substr(open + 1, close - open - 1));
    pos_ = close + 1;
    return true;
  }

  std::string_view format_;
  std::size_t pos_ = 0;
  ColumnFormat column_;
  std::string seen_;
  std::string error_;
};

}  // namespace

int ColumnFormat::FieldsUsed() const {
  return 1 + (colours ? 4 : 0) + (icon ? 1 : 0) + (tree ? 1 : 0);
}

int ColumnFormat::ColourField() const { return colours ? 1 : -1; }

int ColumnFormat::IconField() const { return icon ? 1 + (colours ? 4 : 0) : -1; }

// The tree level is the last field read: with colours and icon, 7 fields are used and it is field
// 6; with neither, 2 are used and it is field 1.
int ColumnFormat::TreeField() const { return tree ? FieldsUsed() - 1 : -1; }

Result<ColumnFormat> ParseListFormat(std::string_view format) { return Parser(format).Parse(); }

}  // namespace rt
