#pragma once

#include <cstdint>

#include "platform/runtime/text/fixed_text.h"
#include "platform/runtime/window/list_binding.h"

namespace tobri {

// One row of the option tree. Colours are 24-bit values with blue in the high byte; -1 lets the
// list's own background show through.
struct QPRC {
  rt::FixedText<100> TEXTO;
  std::int32_t NORMALFG = 0;
  std::int32_t NORMALBG = 0;
  std::int32_t SELECTEDFG = 0;
  std::int32_t SELECTEDBG = 0;
  std::int32_t ICONO = 0;
  // Depth 1 for a section heading, 2 for an option; negative while the node is contracted.
  std::int32_t LEVEL = 0;
  std::uint8_t BOTON = 0;
  rt::FixedText<3> ORDEN;
  // Upper case: the name asked about in the access check and the launcher's second key.
  rt::FixedText<255> PROCEDIMIENTO;
  rt::FixedText<30> PROCESO;
  // Launch group: the launcher's first key.
  rt::FixedText<30> MODULO;
};

// The fields in their order, as the tree list's and the option list's columns read them.
rt::FieldValue GetField(const QPRC& row, int field_index);
void SetField(QPRC& row, int field_index, long value);

}  // namespace tobri
