#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/result/result.h"

namespace rt {

// A list in a window definition describes its one column with a format string such as
// "88L(2)*ITQ'Nombre del Procedimiento'" or "400L(2)|M@s100@":
//   <width><alignment>[(<indent>)] then, in any order and each at most once,
//   *  the row's colours come from the four record fields after the text field
//   I  an icon number comes from the next field
//   T  a tree level comes from the next field, and the list draws its rows as a tree
//   Q'<text>'  the default tool tip
//   |  a border line on the column's right
//   M  the user may resize the column
//   @s<width>@  picture: shown as a text of <width> characters
// Letters are upper case; the width is in dialog units.

enum class Alignment { Left, Right, Centre, Decimal };

struct ColumnFormat {
  int width = 0;
  Alignment alignment = Alignment::Left;
  int indent = 0;
  bool colours = false;
  bool icon = false;
  bool tree = false;
  std::string tip;
  bool right_border = false;
  bool resizable = false;
  // The text between the @ signs ("s100"), empty when the format has no picture.
  std::string picture;
  int picture_width = 0;

  // The record fields the column reads, in this order whatever the order of the modifiers: its
  // text (field 0), the four colours (normal fg, normal bg, selected fg, selected bg), the icon,
  // the tree level. The index helpers give 0-based field indexes, -1 when the column lacks that
  // part.
  int FieldsUsed() const;
  int ColourField() const;
  int IconField() const;
  int TreeField() const;
};

// The column, or a failure that names the format, the fault and its 1-based position.
Result<ColumnFormat> ParseListFormat(std::string_view format);

}  // namespace rt
