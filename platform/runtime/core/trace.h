#pragma once

#include <string_view>

// The diagnostic trace: when TOBRI_TRACE names a file, one line per runtime-level event is appended
// to it, "<microseconds since start> <thread number> <event words>". Without the variable nothing
// is formatted and nothing is written. Callers never pass a secret.

namespace rt::trace {

// Opens the file named by TOBRI_TRACE, if any. Called once when the runtime starts.
void Open();
void Close();

bool Enabled();

// Writes one line. The words are joined by single blanks. So that one event is always one line,
// control bytes and the backslash are written as escapes: "\\", "\n", "\r", "\t", and "\xHH" with
// two lower-case hex digits for the others (NUL and DEL among them). Every other byte is written
// as it is.
void Line(std::string_view words);

template <typename... Words>
void Write(const Words&... words);

}  // namespace rt::trace

#include "platform/runtime/core/trace_inl.h"
