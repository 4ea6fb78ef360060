#include "tobri/tree/option_row.h"

#include <string>

namespace tobri {

rt::FieldValue GetField(const QPRC& row, int field_index) {
  switch (field_index) {
    case 0:
      return std::string(row.TEXTO.Trimmed());
    case 1:
      return static_cast<long>(row.NORMALFG);
    case 2:
      return static_cast<long>(row.NORMALBG);
    case 3:
      return static_cast<long>(row.SELECTEDFG);
    case 4:
      return static_cast<long>(row.SELECTEDBG);
    case 5:
      return static_cast<long>(row.ICONO);
    case 6:
      return static_cast<long>(row.LEVEL);
    case 7:
      return static_cast<long>(row.BOTON);
    case 8:
      return std::string(row.ORDEN.Trimmed());
    case 9:
      return std::string(row.PROCEDIMIENTO.Trimmed());
    case 10:
      return std::string(row.PROCESO.Trimmed());
    default:
      return std::string(row.MODULO.Trimmed());
  }
}

void SetField(QPRC& row, int field_index, long value) {
  const auto number = static_cast<std::int32_t>(value);
  switch (field_index) {
    case 1:
      row.NORMALFG = number;
      break;
    case 2:
      row.NORMALBG = number;
      break;
    case 3:
      row.SELECTEDFG = number;
      break;
    case 4:
      row.SELECTEDBG = number;
      break;
    case 5:
      row.ICONO = number;
      break;
    case 6:
      row.LEVEL = number;
      break;
    default:
      break;
  }
}

}  // namespace tobri
