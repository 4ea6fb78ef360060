#include "suite/qx55/store_problem_text.h"

namespace qx55 {
namespace {

using Kind = kev55::StoreProblem::Kind;
using kev55::OpenFault;

constexpr const char* kHeading = "No se puede abrir el almac\xE9n de seguridad";

// The file's name as a message may show it: a "|" would start a new line, a control character
// would show as nothing.
std::string Shown(const std::string& file) {
  std::string shown = file;
  for (char& c : shown) {
    if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

std::string Reason(const kev55::StoreProblem& problem) {
  if (problem.kind == Kind::NoIniFile) {
    return "No existe el archivo TOBRI.INI, que nombra el almac\xE9n de seguridad ([KEV55], "
           "Store=).";
  }
  if (problem.kind == Kind::NotNamed) {
    return "TOBRI.INI no nombra el almac\xE9n de seguridad ([KEV55], Store=).";
  }
  const std::string file = Shown(problem.file);
  switch (problem.fault) {
    case OpenFault::Missing:
      return "El archivo " + file + " no existe.";
    case OpenFault::NotAFile:
      return file + " no es un archivo.";
    case OpenFault::Locked:
      return "Otro programa tiene bloqueado el archivo " + file + ".";
    case OpenFault::Damaged:
      return "El archivo " + file + " est\xE1 da\xF1" "ado.";
    case OpenFault::NotAStore:
      return "El archivo " + file + " no es un almac\xE9n de seguridad.";
    case OpenFault::AlteredTables:
      return "Las tablas del archivo " + file + " no son las de un almac\xE9n de seguridad.";
    case OpenFault::OtherFormat:
      return "El archivo " + file + " es de un formato que este programa no lee.";
    case OpenFault::NotWritable:
      return "Para abrir el archivo " + file +
             " hay que escribir en \xE9l o en su carpeta, y no se puede.";
    case OpenFault::Denied:
      return "No hay permiso para abrir el archivo " + file + ".";
    case OpenFault::None:
    case OpenFault::Failed:
      break;
  }
  return "El archivo " + file + " no se pudo abrir.";
}

}  // namespace

std::string StoreProblemText(const kev55::StoreProblem& problem) {
  return std::string(kHeading) + "|" + Reason(problem);
}

}  // namespace qx55
