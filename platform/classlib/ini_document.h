#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace classlib {

struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

// The lines of an INI file as read, kept byte for byte so that writing it back changes only the
// entries that were set. Sections and keys compare without regard to ASCII case; the bytes of a
// value are the program's own (Windows-1252) and are never converted. Blanks (spaces and tabs)
// around names and values do not count. A line whose first non-blank byte is ';' or '#' is a
// comment. A line that is neither blank, comment, section header nor `key=value`, and an entry that
// comes before the first section header, are kept as they stand and never read.
class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);

  // The value of the file's first entry with this key under a header of this section (a section
  // whose header appears twice is one section).
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // The text of the file with `entries` set. The entry that Find would see is rewritten in place,
  // keeping its key's spelling and the blanks around '='; a new key goes after the last entry of
  // its section; a new section is added at the end, after a blank line. New lines take the file's
  // own line ending. Each entry must be valid for the file (see EntryProblem), and no two may name
  // the same key of the same section.
  std::string Render(const std::vector<IniEntry>& entries) const;

  // Why this entry could not be written so that it reads back as given; empty when it can.
  // The names and the value are taken already trimmed.
  static std::string EntryProblem(std::string_view section, std::string_view key,
                                  std::string_view value);

  // Folds ASCII letters only: the names in this file are compared that way.
  static std::string FoldCase(std::string_view text);
  static std::string_view TrimBlanks(std::string_view text);

 private:
  // Blank lines, comments and lines that are not read are all Other: they are only kept.
  enum class Kind { Section, Entry, Other };

  struct Line {
    std::string text;    // without its line ending
    std::string ending;  // "\n", "\r\n", or empty for a last line that has none
    std::size_t value_begin =
        0;  // for an entry: the value's first byte, the blanks after '=' skipped
    std::size_t value_end = 0;  // for an entry: the end of the value, trailing blanks excluded
  };

  static std::string EntryId(std::string_view section, std::string_view key);
  // For a header or an entry, also sets `name` to the section or key it names, and for an entry
  // where its value lies in the line.
  static Kind Classify(Line& line, std::string_view& name);

  std::vector<Line> lines_;
  std::string ending_ = "\n";
  std::unordered_map<std::string, std::size_t> entries_;  // EntryId -> line of its first entry
  // Folded name -> the line after which its new keys go: its last entry, else its first header.
  std::unordered_map<std::string, std::size_t> sections_;
};

}  // namespace classlib
