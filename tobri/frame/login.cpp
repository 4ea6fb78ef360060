/*
 * Turns the command-line arguments into login globals, has the qx55 validation judge them, and
 * passes an accepted login on to the glo family before the procedure check runs. The two families
 * of globals are the shared state: LogIn fills kev first and copies it to glo, and FrameTitle
 * reads glo alone, so the title shows the login just once LogIn has got that far.
 */
#include "tobri/frame/login.h"

#include "platform/runtime/core/trace.h"
#include "platform/runtime/text/codepage.h"
#include "platform/runtime/text/text_bytes.h"
#include "tobri/access/procedure_check.h"
#include "tobri/shell/command_line.h"
#include "tobri/shell/libraries.h"
#include "tobri/windows/protocol.h"

namespace tobri {
namespace {

void ReadCommandLine() {
  kev::USUARIO.Set(Argument(1));
  kev::PASSWORD.Set(Argument(2));
  // Argument(2) reads the kept password, so the wipe has to follow the Set above; in the other
  // order PASSWORD would be empty.
  ForgetPassword();
  kev::PASO.Set(Argument(3));
  kev::GRUPO.Set(Argument(4));
  kev::COMPANIA.Set(Argument(5));
  kev::APLICACION.Set(Argument(6));
}

// The step flag read as a number: a digit counts as its value, anything else as 0.
int StepFlag() {
  const char flag = kev::PASO.At(1);
  return flag >= '0' && flag <= '9' ? flag - '0' : 0;
}

void CopyGeneralFamily() {
  glo::APLICACION.Set(kev::APLICACION.Raw());
  glo::USUARIO.Set(kev::USUARIO.View());
  glo::PASSWORD.Set(kev::PASSWORD.View());
  glo::COMPANIA.Set(kev::COMPANIA.View());
  glo::GRUPO.Set(kev::GRUPO.Raw());
  glo::PATH.Set(kev::PATH.View());
  glo::EMPRESA.Set(kev::EMPRESA.View());
  glo::NIT.Set(kev::NIT.Raw());
  glo::PATHDLL.Set(kev::PATHDLL.View());
}

}  // namespace

bool LogIn() {
  ReadCommandLine();
  kev::PROCESO.Set(kFrameProcedure);
  qx55::VALIDAR();
  // A flag other than the digit 1 ends here, before the glo family is written.
  if (StepFlag() != 1) {
    rt::trace::Write("login refused");
    return false;
  }
  rt::trace::Write("login accepted");
  CopyGeneralFamily();
  return ProcedureCheck(kFrameProcedure);
}

std::string FrameTitle(std::string_view title_style) {
  const std::string style = rt::UpperCp1252(rt::TrimBlanks(title_style));
  std::string title = "Vestana ";
  title += rt::TrimBlanks(glo::USUARIO.View());
  title += ' ';
  title += rt::TrimBlanks(glo::EMPRESA.View());
  title += ' ';
  if (style != "N") {
    title += rt::TrimBlanks(glo::PATH.View());
    title += ' ';
  }
  title += rt::TrimBlanks(glo::NIT.View());
  return title;
}

}  // namespace tobri
