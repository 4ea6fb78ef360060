#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/ini_document.h"
#include "platform/runtime/result/status.h"

namespace classlib {

// The program's INI file. It is read once, by Init; Update records a pending entry that Fetch sees
// at once, and EndRun writes the pending entries into the file, leaving every other line as it was.
// Any thread may call it.
class INIClass {
 public:
  INIClass();
  virtual ~INIClass();
  INIClass(const INIClass&) = delete;
  INIClass& operator=(const INIClass&) = delete;

  // Reads `file_name`; a bare name is looked for in the working directory, and the file is written
  // back where it was looked for, whatever the working directory is by then. A missing file reads
  // as empty and is made by the first EndRun with something to write; a file that cannot be read
  // for any other reason also reads as empty, but EndRun then refuses to write over what it never
  // saw.
  // The two numbers are the callers' file options: kept as given (FirstOption, SecondOption),
  // they change nothing in how this file is read or written. Drops any pending entries.
  void Init(std::string_view file_name, int first_option = 0, int second_option = 0);

  // The key's value (empty when the key is there with no value), or `default_value` when there is
  // no such key. Sections and keys compare without regard to ASCII case; the bytes are returned
  // as written, Windows-1252.
  std::string Fetch(std::string_view section, std::string_view key,
                    std::string_view default_value = "") const;
  // The value as a decimal number, optionally signed, or `default_value` when there is no such key
  // or its value is not wholly a number that fits.
  long FetchLong(std::string_view section, std::string_view key, long default_value = 0) const;

  // Records a pending entry; blanks around the names and the value do not count, as in the file.
  // Refused, with the reason, when the entry could not read back as given: an empty section or key,
  // a line break, a ']' in the section, an '=' in the key, or a key starting with ';', '#' or '['.
  rt::Status Update(std::string_view section, std::string_view key, std::string_view value);

  // Writes the pending entries into the file and forgets them. With none it writes nothing and
  // makes no file. On failure the file is as it was, the entries stay pending, and the result says
  // why.
  virtual rt::Status EndRun();

  // Forgets the pending entries.
  void Kill();

  // How Init read the file: done when it was read or is missing, else why it could not be.
  rt::Status ReadOutcome() const;
  std::filesystem::path FileName() const;
  int FirstOption() const;
  int SecondOption() const;

 private:
  // The position in pending_ of this trimmed section and key, or pending_.size() when not there.
  std::size_t PendingIndex(std::string_view section, std::string_view key) const;

  mutable std::mutex mutex_;
  std::filesystem::path file_name_;
  int first_option_ = 0;
  int second_option_ = 0;
  IniDocument document_;
  std::vector<IniEntry> pending_;  // in the order they were first set
  std::string unwritable_;         // why the file must not be written, when it must not
  rt::Status read_outcome_ = rt::Status::Done();
};

}  // namespace classlib
