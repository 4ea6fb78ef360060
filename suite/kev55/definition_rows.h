#pragma once

#include "platform/runtime/text/fixed_text.h"

namespace kev55 {

// The queues a window hands to the security definition (KEV045): the names of its controls, and
// the fields with the files they belong to.
struct ControlNameRow {
  rt::FixedText<41> NOMBRECONTROL;
};
struct FieldRow {
  rt::FixedText<41> NOMBRECAMPO;
  rt::FixedText<41> ARCHIVO;
};

}  // namespace kev55
