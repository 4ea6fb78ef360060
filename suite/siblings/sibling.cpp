/*
 * Runs a sibling program from its argument list to its exit code. A list of the wrong length is
 * refused at once; a single argument goes to ReadLogin, and the resulting login goes either to
 * `show` or to one line on `out`. Each refusal writes one line that starts with the program's
 * name.
 */
#include "suite/siblings/sibling.h"

#include "suite/siblings/login_argument.h"

namespace siblings {
namespace {

constexpr int kBadInput = 2;
constexpr std::string_view kExpected = "usuario,clave,paso,grupo,compania";

// An argument list split where the menu never splits may still carry the password anywhere after
// the first comma.
void WipeEveryArgument(int argc, char** argv) {
  WipeAfterFirstComma(argv[1]);
  for (int i = 2; i < argc; ++i) WipeAfterFirstComma(argv[i]);
}

}  // namespace

int RunSibling(const SiblingProgram& program, int argc, char** argv, std::ostream& out,
               std::ostream& err, const ShowLogin& show) {
  if (argc < 2) {
    err << program.name << ": falta el argumento de ingreso (" << kExpected << ")\n";
    return kBadInput;
  }
  if (argc > 2) {
    // Wiped before the message is written; the message gives only how many arguments came, not
    // counting the program's own name.
    WipeEveryArgument(argc, argv);
    err << program.name << ": se esperaba un solo argumento de ingreso (" << kExpected
        << "), llegaron " << argc - 1 << "\n";
    return kBadInput;
  }
  const LoginReading reading = ReadLogin(argv[1]);
  if (!reading.login) {
    err << program.name << ": " << reading.error << "\n";
    return kBadInput;
  }
  const Login& login = *reading.login;
  // An empty function tests false, which is how the default argument selects the text line.
  // Otherwise the exit code is whatever `show` returns.
  if (show) return show(login);
  out << program.name << " (" << program.subject << "): iniciado para el usuario \"" << login.user
      << "\", grupo \"" << login.group << "\", compania \"" << login.company << "\", paso \""
      << login.step << "\"\n";
  return 0;
}

}  // namespace siblings
