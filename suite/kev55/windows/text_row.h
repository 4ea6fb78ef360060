#pragma once

#include <string>

#include "platform/runtime/queue/queue.h"
#include "platform/runtime/window/list_binding.h"

namespace kev55 {

// One row of a list in the security library's windows: a line of Windows-1252 text.
struct TextRow {
  std::string text;
};

inline rt::FieldValue GetField(const TextRow& row, int) { return row.text; }
inline void SetField(TextRow&, int, long) {}

// Appends a row of that text to the queue, through its record buffer.
inline void AppendRow(rt::Queue<TextRow>& rows, std::string text) {
  rows.Buffer().text = std::move(text);
  rows.Append();
}

}  // namespace kev55
