#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/window/snapshot.h"

namespace tobri::testing {

// The texts of the list's rows, in their order.
inline std::vector<std::string> RowTexts(const rt::ControlSnapshot& list) {
  std::vector<std::string> texts;
  for (const rt::RowSnapshot& row : list.rows) texts.push_back(row.text);
  return texts;
}

// The texts of the rows the tree list shows, those under no contracted heading, in their order.
inline std::vector<std::string> VisibleRows(const rt::ControlSnapshot& tree) {
  std::vector<std::string> texts;
  for (const rt::RowSnapshot& row : tree.rows) {
    if (row.visible) texts.push_back(row.text);
  }
  return texts;
}

// The position (from 1) of the first row with the text; 0 when no row has it.
inline int RowOf(const rt::ControlSnapshot& list, std::string_view text) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.rows[i].text == text) return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace tobri::testing
