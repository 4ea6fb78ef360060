/*
 * Builds the tree's rows from kTreeOptions in two passes: the first appends the rows the user may
 * see, the second numbers and styles them, since the numbers depend on which rows were left out.
 * Both work through the queue's one buffer. The sign of LEVEL holds a row's state, negative for
 * contracted, and its size holds the depth.
 */
#include "tobri/tree/option_catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/text/codepage.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"
#include "tobri/tree/tree_options.h"

namespace tobri {
namespace {

constexpr std::string_view kSeparator = "___________________________________";
static_assert(kSeparator.size() == 35);

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kNoColour = -1;
constexpr std::int32_t kWhite = 16777215;
constexpr std::int32_t kOrange = 3123963;

}  // namespace

OptionCatalogue::OptionCatalogue(rt::Queue<QPRC>& rows, const rt::FixedText<1>& row_filter_flag,
                                 rt::Window* window)
    : rows_(rows), row_filter_flag_(row_filter_flag), window_(window) {}

void OptionCatalogue::BuildOptionTree() {
  // An S or s at position 40 leaves the whole administration section out.
  const std::string administration_flag = rt::UpperCp1252(std::string(1, glo::BOTON.At(40)));
  for (const TreeOption& option : kTreeOptions) {
    if (option.section == TreeSection::Administration && administration_flag == "S") continue;
    if (option.separator) {
      AddSeparatorRow();
    } else {
      AddOptionRow(option);
    }
  }
  for (std::size_t i = 1; i <= rows_.Count(); ++i) {
    rows_.Fetch(i);
    QPRC& row = rows_.Buffer();
    char number[8];
    // Three digits with leading zeros: row 7 gives "007", and row 1000 would wrap to "000".
    std::snprintf(number, sizeof number, "%03zu", i % 1000);
    row.ORDEN.Set(number);
    if (row.LEVEL == 0) row.LEVEL = 2;
    StyleOptionRow();
    rows_.Put(i);
  }
}

void OptionCatalogue::AddOptionRow(const TreeOption& option) {
  QPRC& row = rows_.Buffer();
  row.TEXTO.Set(option.text);
  row.LEVEL = option.level;
  row.PROCEDIMIENTO.Set(rt::UpperCp1252(option.procedure));
  row.PROCESO.Set(option.process);
  row.MODULO.Set(option.group);
  if (row_filter_flag_ == "1") {
    const std::string procedure(row.PROCEDIMIENTO.Trimmed());
    const std::string application(kev::APLICACION.Raw());
    // A refused row is not appended, but its values stay in the buffer for the next one.
    if (kev55::O_VERIFI(kev::USUARIO.Str(), application, procedure) == 0) return;
  }
  rows_.Append();
}

// Sets neither LEVEL nor MODULO, so the separator takes the depth and group of the option before
// it.
void OptionCatalogue::AddSeparatorRow() {
  QPRC& row = rows_.Buffer();
  row.TEXTO.Set(kSeparator);
  row.PROCEDIMIENTO.Set(kSeparator);
  row.PROCESO.Set("YOLB");
  rows_.Append();
}

void OptionCatalogue::StyleOptionRow() {
  QPRC& row = rows_.Buffer();
  row.NORMALFG = kBlack;
  row.NORMALBG = kNoColour;
  row.SELECTEDFG = kWhite;
  row.SELECTEDBG = kOrange;
}

void OptionCatalogue::ContractAll() {
  const std::size_t count = rows_.Count();
  for (std::size_t i = 1; i <= count; ++i) {
    // Signs are ignored, so repeated calls give the same result. Levels 1, 2, 2, 1, 2 become -1,
    // 2, 2, -1, 2; the last row compares with 0 and is never contracted.
    const long next = i < count ? std::labs(rows_.Row(i + 1).LEVEL) : 0;
    rows_.Fetch(i);
    QPRC& row = rows_.Buffer();
    const std::int32_t current = std::abs(row.LEVEL);
    row.LEVEL = current < next ? -current : current;
    rows_.Put(i);
  }
  rows_.Fetch(1);
  if (window_ != nullptr) window_->Display();
}

}  // namespace tobri
