// The tree window's search: FindOption and the option list's pick, on the window's own thread.
#include <string>
#include <utility>

#include "platform/runtime/core/keycodes.h"
#include "platform/runtime/core/message_box.h"
#include "platform/runtime/core/threads.h"
#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "tobri/resources/tree_layout.h"
#include "tobri/resources/tree_window.h"
#include "tobri/tree/tree_controller.h"

namespace tobri {
namespace {

// Where the key first occurs in the row's text, counted from 1; 0 when it does not.
std::int32_t PositionOf(const std::string& key, const std::string& text) {
  const std::size_t found = text.find(key);
  return found == std::string::npos ? 0 : static_cast<std::int32_t>(found) + 1;
}

}  // namespace

void TreeController::FindOption() {
  rt::Window& window = GetWindow();
  const bool from_top = std::exchange(data_.search_from_top, false);
  const std::string key = rt::UpperCp1252(data_.loc_find.Trimmed());
  if (key.empty()) return;
  data_.match_flag = 0;
  const auto last = static_cast<std::int32_t>(data_.rows.Count());
  const int selected = window.Selected(kTreeList);
  data_.search_row = from_top || selected < 1 ? 1 : selected + 1;
  for (; data_.search_row <= last; ++data_.search_row) {
    data_.rows.Fetch(static_cast<std::size_t>(data_.search_row));
    const std::string text = rt::UpperCp1252(data_.rows.Buffer().TEXTO.Trimmed());
    bool matches = false;
    if (data_.LOC_EXACT != 0) {
      matches = text == key;
    } else {
      data_.match_flag = PositionOf(key, text);
      matches = data_.match_flag != 0;
    }
    if (matches) {
      ShowFoundRow(data_.search_row);
      rt::trace::Write("search", key, "->", data_.search_row);
      return;
    }
  }
  rt::trace::Write("search", key, "not found");
  const std::string text = "'" + std::string(data_.loc_find.Trimmed()) +
                           "' not found.\r\n\r\nContinue search from beginning?";
  const unsigned answer = rt::Message(text, "Search results", rt::MessageIcon::Question,
                                      rt::button::Yes | rt::button::No, rt::button::Yes);
  if (answer != rt::button::Yes) return;
  window.Select(kTreeList, 1);
  data_.search_from_top = true;
  window.Post(rt::event::Accepted, kLocFind);
}

// Shrinking the list to one line before the selection and growing it again after leaves the found
// row as the list's first visible row.
void TreeController::ShowFoundRow(std::int32_t position) {
  rt::Window& window = GetWindow();
  rt::Rect list = window.Position(kTreeList);
  list.height = 1;
  window.SetPosition(kTreeList, list);
  window.Select(kTreeList, position);
  list.height = TreeListHeight(window.GetSize().height, list.y, kFoundRowListMargin);
  window.SetPosition(kTreeList, list);
  window.Post(rt::event::NewSelection, kTreeList);
}

void TreeController::PickOption() {
  rt::Window& window = GetWindow();
  ExpandAll();
  const int position = window.Selected(kOptionList);
  if (!data_.rows.Fetch(static_cast<std::size_t>(position < 0 ? 0 : position))) return;
  window.Select(kTreeList, position);
  if (data_.LOC_EXACT == 0) return;
  rt::PressKey(rt::key::MouseLeft2);
  window.Post(rt::event::Accepted, kTreeList);
}

}  // namespace tobri
