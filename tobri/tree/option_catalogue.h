#pragma once

#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/tree/option_row.h"

namespace rt {
class Window;
}

namespace tobri {

struct TreeOption;

// The options of kTreeOptions, built into the tree window's rows through their single record
// buffer: every field a row does not set keeps the value of the row set up before it.
class OptionCatalogue {
 public:
  // `window` is redisplayed by ContractAll; it may be null while no window is open.
  OptionCatalogue(rt::Queue<QPRC>& rows, const rt::FixedText<1>& row_filter_flag,
                  rt::Window* window);

  // Appends the rows of every section the user's flags leave in, then numbers and styles them. The
  // caller empties the rows before and contracts them after.
  void BuildOptionTree();
  // Contracts every row that has deeper rows after it and expands every other one, then fetches row
  // 1 and redisplays.
  void ContractAll();

 private:
  // Sets up the option's row in the buffer, PROCEDIMIENTO upper-cased, and appends it when the row
  // filter is off or the user may run its procedure.
  void AddOptionRow(const TreeOption& option);
  void AddSeparatorRow();
  void StyleOptionRow();

  rt::Queue<QPRC>& rows_;
  const rt::FixedText<1>& row_filter_flag_;
  rt::Window* window_;
};

}  // namespace tobri
