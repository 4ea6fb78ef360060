/*
 * Builds the message for a security store that did not open: a fixed heading, a "|", then one
 * sentence with the reason. The reason is picked in three steps: first by the kind of problem,
 * which settles the cases where TOBRI.INI is absent or does not name exactly one store, then by
 * whether the store is on a server, and last by the fault. A file or server name goes through
 * Shown before it enters a sentence, so the only "|" in the message is the one after the heading.
 */
#include "suite/qx55/store_problem_text.h"

namespace qx55 {
namespace {

using Kind = kev55::StoreProblem::Kind;
using kev55::OpenFault;

constexpr const char* kHeading = "No se puede abrir el almac\xE9n de seguridad";

// The file's name as a message may show it: a "|" would start a new line, a control character
// would show as nothing.
std::string Shown(const std::string& file) {
  // Works on a copy, replacing one character by one, so the name keeps its length.
  std::string shown = file;
  for (char& c : shown) {
    // The cast matters where char is signed: an accented Windows-1252 letter such as 0xE9 would be
    // -23, compare below 0x20 and turn into "?".
    if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

// The store on a server, named by the connection string without its password.
std::string ServerReason(const kev55::StoreProblem& problem) {
  const std::string server = Shown(problem.file);
  switch (problem.fault) {
    case OpenFault::Unreachable:
      return "No se puede llegar al servidor del almac\xE9n de seguridad (" + server + ").";
    case OpenFault::Denied:
      return "El servidor (" + server + ") no da acceso al almac\xE9n de seguridad.";
    case OpenFault::Missing:
      return "El servidor (" + server + ") no tiene almac\xE9n de seguridad.";
    case OpenFault::Locked:
      return "Otro programa tiene bloqueado el almac\xE9n de seguridad del servidor (" + server +
             ").";
    case OpenFault::NotAStore:
    case OpenFault::AlteredTables:
      return "Las tablas del servidor (" + server + ") no son las de un almac\xE9n de seguridad.";
    case OpenFault::OtherFormat:
      return "El almac\xE9n de seguridad del servidor (" + server +
             ") es de un formato que este programa no lee.";
    // Takes the faults that have no wording of their own for a server, such as Damaged or
    // NotWritable.
    default:
      return "El almac\xE9n de seguridad del servidor (" + server + ") no se pudo abrir.";
  }
}

std::string Reason(const kev55::StoreProblem& problem) {
  // The three kinds tested here return before the fault or the file name is looked at.
  if (problem.kind == Kind::NoIniFile) {
    return "No existe el archivo TOBRI.INI, que nombra el almac\xE9n de seguridad ([KEV55], "
           "Store=).";
  }
  if (problem.kind == Kind::NotNamed) {
    return "TOBRI.INI no nombra el almac\xE9n de seguridad ([KEV55], Store=).";
  }
  if (problem.kind == Kind::NamedTwice) {
    return "TOBRI.INI nombra el almac\xE9n de seguridad dos veces ([KEV55], Store= y Server=): "
           "debe nombrar uno.";
  }
  // Has to come before the file sentences, which would call a connection string "El archivo".
  if (problem.on_server) return ServerReason(problem);
  const std::string file = Shown(problem.file);
  switch (problem.fault) {
    case OpenFault::Missing:
      return "El archivo " + file + " no existe.";
    case OpenFault::NotAFile:
      return file + " no es un archivo.";
    case OpenFault::Locked:
      return "Otro programa tiene bloqueado el archivo " + file + ".";
    case OpenFault::Damaged:
      // The literal is split after \xF1 because a hexadecimal escape takes every hex digit that
      // follows: the "a" and "d" of "ado" would be read as part of it.
      return "El archivo " + file +
             " est\xE1 da\xF1"
             "ado.";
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
    // These faults share the general sentence below. They are listed instead of left to a default,
    // so a compiler that checks switches over enums can report a fault added later.
    case OpenFault::None:
    case OpenFault::Unreachable:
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
