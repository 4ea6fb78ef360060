/*
 * Serves settings from two layers: the document as last read or written, and a list of pending
 * entries laid over it. Init fills the first and empties the second; lookups try the pending
 * entries before the document. EndRun merges both into one text, writes it, then parses that text
 * as the new document. The mutex guards all of this state and is not recursive, so code that holds
 * it must not call a public method.
 */
#include "platform/classlib/ini_class.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "platform/classlib/file_io.h"

namespace classlib {

// Before Init, entries can be recorded and fetched in memory, but EndRun refuses to write them and
// gives this reason.
INIClass::INIClass() : unwritable_("no INI file has been named") {}

INIClass::~INIClass() = default;

void INIClass::Init(std::string_view file_name, int first_option, int second_option) {
  std::lock_guard lock(mutex_);
  first_option_ = first_option;
  second_option_ = second_option;
  pending_.clear();
  read_outcome_ = rt::Status::Done();
  unwritable_.clear();
  document_ = IniDocument();
  file_name_ = std::filesystem::path(file_name);
  if (file_name_.empty()) {
    unwritable_ = "no INI file has been named";
    return;
  }
  // Fixing the path now keeps a later change of working directory from sending EndRun's write
  // elsewhere. If it cannot be resolved, the name stays as given.
  std::error_code error;
  if (std::filesystem::path absolute = std::filesystem::absolute(file_name_, error); !error) {
    file_name_ = std::move(absolute);
  }
  const rt::Result<std::string, ReadFault> read = ReadWholeFile(file_name_);
  // Only this fault blocks writing, since a write would replace contents that were never seen. Any
  // other fault leaves an empty document that may be written.
  if (read.GetKind() == ReadFault::Failed) {
    unwritable_ = file_name_.string() + " could not be read (" + read.Error() + ")";
    read_outcome_ = rt::Status::Failed("cannot read the INI file: " + unwritable_);
    return;
  }
  if (read.Ok()) document_ = IniDocument::Parse(read.Value());
}

std::string INIClass::Fetch(std::string_view section, std::string_view key,
                            std::string_view default_value) const {
  section = IniDocument::TrimBlanks(section);
  key = IniDocument::TrimBlanks(key);
  std::lock_guard lock(mutex_);
  if (const std::size_t pending = PendingIndex(section, key); pending < pending_.size()) {
    return pending_[pending].value;
  }
  // Find returns a view into the document, so the copy has to be made while the lock is held.
  return std::string(document_.Find(section, key).value_or(default_value));
}

long INIClass::FetchLong(std::string_view section, std::string_view key, long default_value) const {
  const std::string text = Fetch(section, key);
  std::string_view digits = IniDocument::TrimBlanks(text);
  // from_chars takes a '-' but no '+', so "+5" is cut to "5". "+-3" is left whole and fails; cut,
  // it would read as -3.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return default_value;
  return value;
}

// The caller must hold mutex_.
std::size_t INIClass::PendingIndex(std::string_view section, std::string_view key) const {
  const std::string section_id = IniDocument::FoldCase(section);
  const std::string key_id = IniDocument::FoldCase(key);
  std::size_t index = 0;
  while (index < pending_.size() && (IniDocument::FoldCase(pending_[index].section) != section_id ||
                                     IniDocument::FoldCase(pending_[index].key) != key_id)) {
    ++index;
  }
  return index;
}

rt::Status INIClass::Update(std::string_view section, std::string_view key,
                            std::string_view value) {
  section = IniDocument::TrimBlanks(section);
  key = IniDocument::TrimBlanks(key);
  value = IniDocument::TrimBlanks(value);
  std::lock_guard lock(mutex_);
  if (const std::string problem = IniDocument::EntryProblem(section, key, value);
      !problem.empty()) {
    return rt::Status::Failed("cannot set [" + std::string(section) + "] " + std::string(key) +
                              ": " + problem);
  }
  if (const std::size_t pending = PendingIndex(section, key); pending < pending_.size()) {
    // Only the value changes: the entry keeps its first spelling and place, and the list keeps one
    // entry per key, as Render requires.
    pending_[pending].value = value;
  } else {
    pending_.push_back({std::string(section), std::string(key), std::string(value)});
  }
  return rt::Status::Done();
}

rt::Status INIClass::EndRun() {
  std::lock_guard lock(mutex_);
  if (pending_.empty()) return rt::Status::Done();
  if (!unwritable_.empty()) return rt::Status::Failed("cannot write the INI file: " + unwritable_);
  std::string text = document_.Render(pending_);
  if (const rt::Status written = WriteFileAtomically(file_name_, text); !written.Ok()) {
    return rt::Status::Failed("cannot write " + file_name_.string() + ": " + written.Error());
  }
  // Parsing the written text gives the new entries their line positions. It waits for a successful
  // write, so a failure leaves both layers as they were.
  document_ = IniDocument::Parse(text);
  pending_.clear();
  return rt::Status::Done();
}

void INIClass::Kill() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}

rt::Status INIClass::ReadOutcome() const {
  std::lock_guard lock(mutex_);
  return read_outcome_;
}

std::filesystem::path INIClass::FileName() const {
  std::lock_guard lock(mutex_);
  return file_name_;
}

int INIClass::FirstOption() const {
  std::lock_guard lock(mutex_);
  return first_option_;
}

int INIClass::SecondOption() const {
  std::lock_guard lock(mutex_);
  return second_option_;
}

}  // namespace classlib
