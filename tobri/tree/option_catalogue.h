#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/queue/queue.h"
#include "platform/runtime/text/fixed_text.h"
#include "tobri/tree/option_row.h"

namespace rt {
class Window;
}

namespace tobri {

// One option as a section builder sets it up. A null process or group is a field the builder leaves
// alone, so it keeps the value of the row set up before.
struct CatalogueOption {
  std::string_view text;
  int level;
  std::string_view procedure;
  const char* process;
  const char* group;
};

// The fixed catalogue of the options, built into the tree window's rows through their single record
// buffer: every field a section builder does not set keeps the value of the row set up before it.
class OptionCatalogue {
 public:
  // `window` is redisplayed by ContractAll; it may be null while no window is open.
  OptionCatalogue(rt::Queue<QPRC>& rows, const rt::FixedText<1>& row_filter_flag, rt::Window* window);

  // Appends every section, then numbers and styles the rows. The caller empties the rows before and
  // contracts them after.
  void BuildOptionTree();
  void BuildAdministrationSection();
  void BuildSystemSection();
  void BuildHelpSection();
  // Appends the row in the buffer when the row filter is off or the user may run its procedure.
  void AddOptionRow();
  void AddSeparatorRow();
  void StyleOptionRow();
  // Contracts every row that has deeper rows after it and expands every other one, then fetches row
  // 1 and redisplays.
  void ContractAll();

 private:
  // Sets the fields that a builder gives a row; PROCEDIMIENTO is stored upper-cased.
  void SetUp(std::string_view text, int level, std::string_view procedure);
  void AddOptionRows(std::span<const CatalogueOption> options);

  rt::Queue<QPRC>& rows_;
  const rt::FixedText<1>& row_filter_flag_;
  rt::Window* window_;
};

}  // namespace tobri
