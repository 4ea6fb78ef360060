/*
 * Splits INI text into lines, remembers where each entry and section lies, and writes the text
 * back with chosen entries changed. Parse classifies each line once and fills two maps from folded
 * names to line indexes; Find and Render work from those maps and do not scan the text again.
 * Rendering builds a separate list of output lines and leaves the document unchanged, so a caller
 * that wants to look up the new entries has to parse the result.
 */
#include "platform/classlib/ini_document.h"

#include <utility>

namespace classlib {
namespace {

constexpr std::string_view kBlanks = " \t";

bool IsCommentStart(char c) { return c == ';' || c == '#'; }

}  // namespace

// Bytes outside 'A' to 'Z' stay as they are whatever the locale, so the accented letters \xD1 and
// \xF1 remain different in names.
std::string IniDocument::FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string_view IniDocument::TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // With no non-blank byte, first is npos and substr would throw. The result otherwise points into
  // the caller's text and lives no longer than it.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A line break can be in neither name, so it keeps the two apart.
std::string IniDocument::EntryId(std::string_view section, std::string_view key) {
  return FoldCase(section) + '\n' + FoldCase(key);
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  bool ending_known = false;
  std::string section;  // folded
  bool in_section = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t newline = text.find('\n', pos);
    const bool terminated = newline != std::string_view::npos;
    const std::size_t end = terminated ? newline : text.size();
    Line line;
    line.text = std::string(text.substr(pos, end - pos));
    pos = terminated ? newline + 1 : text.size();
    const bool crlf = !line.text.empty() && line.text.back() == '\r';
    if (crlf) line.text.pop_back();
    line.ending = crlf ? "\r\n" : terminated ? "\n" : "";
    // The first ending found becomes the one for new lines, even if later lines differ. A text
    // without any keeps "\n".
    if (!ending_known && !line.ending.empty()) {
      document.ending_ = line.ending;
      ending_known = true;
    }

    const std::size_t index = document.lines_.size();
    std::string_view name;
    const Kind kind = Classify(line, name);
    if (kind == Kind::Section) {
      section = FoldCase(name);
      in_section = true;
      // try_emplace leaves a repeated section's earlier position alone, so a second header alone
      // does not move the place for new keys.
      document.sections_.try_emplace(section, index);
    } else if (kind == Kind::Entry && in_section) {
      document.entries_.try_emplace(EntryId(section, name), index);
      // This moves on even for a repeated key, whose first line stays the one in entries_. New
      // keys therefore go below the duplicates too.
      document.sections_[section] = index;
    }
    document.lines_.push_back(std::move(line));
  }
  return document;
}

IniDocument::Kind IniDocument::Classify(Line& line, std::string_view& name) {
  const std::string_view text = line.text;
  const std::string_view body = TrimBlanks(text);
  if (body.empty() || IsCommentStart(body.front())) return Kind::Other;
  if (body.front() == '[') {
    // The name ends at the first ']', and anything after it on the line is ignored.
    const std::size_t close = body.find(']');
    if (close == std::string_view::npos) return Kind::Other;
    name = TrimBlanks(body.substr(1, close - 1));
    return Kind::Section;
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return Kind::Other;
  name = TrimBlanks(text.substr(0, equals));
  if (name.empty()) return Kind::Other;
  const std::size_t value_begin = text.find_first_not_of(kBlanks, equals + 1);
  // An entry without a value gets an empty range at the end of the line: "Empty=" has both ends at
  // 6. For "  Store = /srv/kev55.db  " the range is 10 to 23, which leaves out the two trailing
  // blanks.
  line.value_begin = value_begin == std::string_view::npos ? text.size() : value_begin;
  line.value_end = line.value_begin + TrimBlanks(text.substr(line.value_begin)).size();
  return Kind::Entry;
}

// The view points into the document's lines, so it is good only while the document lives and is
// not assigned to.
std::optional<std::string_view> IniDocument::Find(std::string_view section,
                                                  std::string_view key) const {
  const auto found = entries_.find(EntryId(TrimBlanks(section), TrimBlanks(key)));
  if (found == entries_.end()) return std::nullopt;
  const Line& line = lines_[found->second];
  return std::string_view(line.text).substr(line.value_begin, line.value_end - line.value_begin);
}

// Sorts the entries into rewrites of a line, inserts after a line and new sections, then walks the
// old lines once. Line indexes stay right because nothing is inserted into lines_ itself. The
// groups hold pointers into `entries`.
std::string IniDocument::Render(const std::vector<IniEntry>& entries) const {
  std::unordered_map<std::size_t, const IniEntry*> rewrites;
  std::unordered_map<std::size_t, std::vector<const IniEntry*>> inserts;
  // A vector, searched in turn, keeps new sections in the order they were first set, which an
  // unordered map would not.
  std::vector<std::pair<std::string, std::vector<const IniEntry*>>> new_sections;
  for (const IniEntry& entry : entries) {
    if (const auto line = entries_.find(EntryId(entry.section, entry.key));
        line != entries_.end()) {
      rewrites[line->second] = &entry;
      continue;
    }
    const std::string folded = FoldCase(entry.section);
    if (const auto known = sections_.find(folded); known != sections_.end()) {
      inserts[known->second].push_back(&entry);
      continue;
    }
    auto added = new_sections.begin();
    while (added != new_sections.end() && added->first != folded) ++added;
    // insert may move the vector's elements, so the iterator is taken again from its result.
    if (added == new_sections.end()) added = new_sections.insert(added, {folded, {}});
    added->second.push_back(&entry);
  }

  struct OutLine {
    std::string text;
    std::string_view ending;
  };
  std::vector<OutLine> out;
  out.reserve(lines_.size() + entries.size() + 2 * new_sections.size());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (const auto rewrite = rewrites.find(i); rewrite != rewrites.end()) {
      // All before the old value is kept, including indent and key spelling; blanks after the old
      // value are dropped.
      out.push_back({line.text.substr(0, line.value_begin) + rewrite->second->value, line.ending});
    } else {
      out.push_back({line.text, line.ending});
    }
    if (const auto added = inserts.find(i); added != inserts.end()) {
      for (const IniEntry* entry : added->second)
        out.push_back({entry->key + '=' + entry->value, ending_});
    }
  }
  for (const auto& [folded, section_entries] : new_sections) {
    // A file that is empty or already ends in a blank line gets no further one.
    if (!out.empty() && !TrimBlanks(out.back().text).empty()) out.push_back({"", ending_});
    out.push_back({'[' + section_entries.front()->section + ']', ending_});
    for (const IniEntry* entry : section_entries)
      out.push_back({entry->key + '=' + entry->value, ending_});
  }

  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    text += out[i].text;
    // A last line without an ending gets one when lines now follow it.
    text += out[i].ending.empty() && i + 1 < out.size() ? std::string_view(ending_) : out[i].ending;
  }
  return text;
}

std::string IniDocument::EntryProblem(std::string_view section, std::string_view key,
                                      std::string_view value) {
  const auto has_break = [](std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
  };
  if (section.empty()) return "the section name is empty";
  if (has_break(section)) return "the section name holds a line break";
  if (section.find(']') != std::string_view::npos) return "the section name holds ']'";
  if (key.empty()) return "the key is empty";
  if (has_break(key)) return "the key holds a line break";
  if (key.find('=') != std::string_view::npos) return "the key holds '='";
  // front() needs the check for an empty key above. Such a key would read back as a comment or a
  // header; a value may start with these bytes, or hold '=', because a line is split at its first
  // '='.
  if (IsCommentStart(key.front()) || key.front() == '[') {
    return std::string("the key starts with '") + key.front() + "'";
  }
  if (has_break(value)) return "the value holds a line break";
  return {};
}

}  // namespace classlib
