/*
 * Sends the trace to a temporary file through the environment variable and reads it back as a
 * whole, by lines or by words. Each reading method opens the file afresh, so it sees what has been
 * written up to then.
 */
#include "platform/testing/trace_capture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "platform/runtime/core/trace.h"

namespace test_support {

TraceCapture::TraceCapture() : file_(directory_.Path() / "trace.txt") {
  setenv("TOBRI_TRACE", file_.c_str(), 1);
}

TraceCapture::~TraceCapture() {
  // Runs before the members are destroyed, so the trace is closed before its folder goes.
  rt::trace::Close();
  unsetenv("TOBRI_TRACE");
}

void TraceCapture::Open() const { rt::trace::Open(); }

std::string TraceCapture::Text() const {
  std::ifstream in(file_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TraceCapture::Lines() const {
  std::ifstream in(file_);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> TraceCapture::Words() const {
  std::vector<std::string> words;
  for (const std::string& line : Lines()) {
    // "12 3 desktop get" becomes "desktop get"; a line with fewer than two blanks is kept whole.
    const auto after_time = line.find(' ');
    const auto after_thread =
        after_time == std::string::npos ? after_time : line.find(' ', after_time + 1);
    words.push_back(after_thread == std::string::npos ? line : line.substr(after_thread + 1));
  }
  return words;
}

}  // namespace test_support
