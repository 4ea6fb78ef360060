#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/temp_directory.h"

namespace test_support {

// Points the diagnostic trace (TOBRI_TRACE) at a file of its own for as long as it lives. A runtime
// that starts meanwhile opens the trace itself; code that traces without a runtime calls Open.
// Every line is flushed as it is written, so the file can be read while the trace is open.
class TraceCapture {
 public:
  // The file is "trace.txt" in a fresh temporary directory, removed with it.
  TraceCapture();
  // Closes the trace and takes the variable away again.
  ~TraceCapture();
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  const std::filesystem::path& File() const { return file_; }
  // Opens the trace now, for code that writes it without a runtime.
  void Open() const;
  std::string Text() const;
  std::vector<std::string> Lines() const;
  // The lines without their time and thread words.
  std::vector<std::string> Words() const;

 private:
  TempDirectory directory_;
  std::filesystem::path file_;
};

}  // namespace test_support
