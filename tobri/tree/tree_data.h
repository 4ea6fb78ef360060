#pragma once

#include <cstdint>

#include "platform/runtime/core/threads.h"
#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/access/access_data.h"
#include "tobri/tree/option_row.h"

namespace tobri {

// The tree window's data: one set per opening, used only on the window's thread.
struct TreeData {
  rt::Queue<QPRC> rows;
  std::uint8_t LOC_EXACT = 0;
  rt::FixedText<255> loc_find;
  rt::FixedText<1> row_filter_flag;
  rt::FixedText<255> launch_parameters;
  rt::FixedText<1> hide_tree_flag;
  rt::ThreadNumber launched_thread = 0;
  rt::FixedText<25> previous_procedure;
  std::uint8_t rights_sum = 0;
  std::int32_t search_row = 0;
  std::int32_t match_flag = 0;
  // The next search runs from row 1 on, row 1 included: the user asked to start again from the top.
  bool search_from_top = false;
  AccessData access;
};

}  // namespace tobri
