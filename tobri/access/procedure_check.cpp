/*
 * Asks the security library about a window's procedure and condenses the user's rights into one
 * byte.
 */
#include "tobri/access/procedure_check.h"

#include <string>

#include "tobri/shell/libraries.h"

namespace tobri {

bool ProcedureCheck(std::string_view procedure) {
  kev::PROCESO.Set(procedure);
  // Any answer but 0 counts as permission.
  return kev55::O_VERIFI(kev::USUARIO.Str(), std::string(kev::APLICACION.Raw()),
                         std::string(procedure)) != 0;
}

std::uint8_t RightsSum() {
  // The cast keeps the low eight bits: 255 + 2 gives 1.
  return static_cast<std::uint8_t>(kev::A_ADI.load() + kev::A_MOD.load() + kev::A_BOR.load() +
                                   kev::A_VERONLY.load());
}

}  // namespace tobri
