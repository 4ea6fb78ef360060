/*
 * Sets the login values of the two global families and the launch command back one by one. Nothing
 * is reset by a loop, so a global added to either family needs its own line here.
 */
#include "tobri/tests/fresh_globals.h"

#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"

namespace tobri::testing {

void ResetLoginGlobals() {
  kev::USUARIO.Clear();
  kev::PASSWORD.Clear();
  kev::PASO.Clear();
  kev::GRUPO.Clear();
  kev::COMPANIA.Clear();
  kev::APLICACION.Clear();
  kev::PROCESO.Set("");
  kev::EMPRESA.Clear();
  kev::NIT.Clear();
  kev::PATH.Clear();
  kev::PATHDLL.Clear();
  kev::A_ADI = 0;
  kev::A_MOD = 0;
  kev::A_BOR = 0;
  kev::A_VERONLY = 0;
  kev::TIMER = 0;
  kev::TEXTFRAME.Clear();
  // The one number here that starts at one and not at zero.
  kev::FONDO = 1;
  kev::CNFOPCION.Clear();
  kev::OCULTAARBOL.Clear();
  glo::USUARIO.Clear();
  glo::PASSWORD.Clear();
  glo::GRUPO.Clear();
  glo::COMPANIA.Clear();
  glo::APLICACION.Clear();
  glo::EMPRESA.Clear();
  glo::NIT.Clear();
  glo::PATH.Clear();
  glo::PATHDLL.Clear();
  glo::BOTON.Set("");
  LaunchCommand().Clear();
}

}  // namespace tobri::testing
