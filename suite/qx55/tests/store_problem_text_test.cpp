/*
 * Pins the exact wording of StoreProblemText. A table gives a kind, a fault and the expected
 * reason for each case, and one parameterised test builds the problem from the row and compares
 * the whole message. A separate test covers a file name that holds characters with a meaning of
 * their own in a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/table_rows.h"
#include "suite/qx55/store_problem_text.h"

namespace qx55 {
namespace {

using test_support::PrintTo;

using Kind = kev55::StoreProblem::Kind;
using kev55::OpenFault;

// Written out here with the "|" that ends the first line, apart from the constant in the code
// under test, so a change of the heading there makes these tests fail.
constexpr char kHeading[] = "No se puede abrir el almac\xE9n de seguridad|";

// One row: the problem to build and the sentence expected after the heading. Rows for a store in a
// file leave on_server out and take its default.
struct Problem {
  const char* name;
  Kind kind;
  OpenFault fault;
  const char* reason;
  bool on_server = false;  // the store "host=db dbname=suite" in place of "datos\security.db"
};

class StoreProblemTextTest : public ::testing::TestWithParam<Problem> {};

TEST_P(StoreProblemTextTest, SaysWhatTheAdministratorHasToMend) {
  // The fourth value, "in English", is in none of the expected texts, and since the comparison is
  // of whole strings, a message that let it through would fail. The backslash in the path must
  // come out unchanged.
  const kev55::StoreProblem problem{
      GetParam().kind, GetParam().fault,
      GetParam().on_server ? "host=db dbname=suite" : "datos\\security.db", "in English",
      GetParam().on_server};
  EXPECT_EQ(StoreProblemText(problem), std::string(kHeading) + GetParam().reason);
}

// The first two rows carry a file name too, which their sentences must not show, since the kind
// alone decides them. Several faults appear twice, once for a file and once for a server, because
// the wording differs: Missing says that the file does not exist in one case and that the server
// has no store in the other. In the Damaged row the literal breaks after \xF1 so that the "a" that
// follows is not read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Problems, StoreProblemTextTest,
    ::testing::Values(
        Problem{"NoIniFile", Kind::NoIniFile, OpenFault::None,
                "No existe el archivo TOBRI.INI, que nombra el almac\xE9n de seguridad ([KEV55], "
                "Store=)."},
        Problem{"NotNamed", Kind::NotNamed, OpenFault::None,
                "TOBRI.INI no nombra el almac\xE9n de seguridad ([KEV55], Store=)."},
        Problem{"Missing", Kind::Refused, OpenFault::Missing,
                "El archivo datos\\security.db no existe."},
        Problem{"NotAFile", Kind::Refused, OpenFault::NotAFile,
                "datos\\security.db no es un archivo."},
        Problem{"Locked", Kind::Refused, OpenFault::Locked,
                "Otro programa tiene bloqueado el archivo datos\\security.db."},
        Problem{"Damaged", Kind::Refused, OpenFault::Damaged,
                "El archivo datos\\security.db est\xE1 da\xF1"
                "ado."},
        Problem{"NotAStore", Kind::Refused, OpenFault::NotAStore,
                "El archivo datos\\security.db no es un almac\xE9n de seguridad."},
        Problem{"AlteredTables", Kind::Refused, OpenFault::AlteredTables,
                "Las tablas del archivo datos\\security.db no son las de un almac\xE9n de "
                "seguridad."},
        Problem{"OtherFormat", Kind::Refused, OpenFault::OtherFormat,
                "El archivo datos\\security.db es de un formato que este programa no lee."},
        Problem{"NotWritable", Kind::Refused, OpenFault::NotWritable,
                "Para abrir el archivo datos\\security.db hay que escribir en \xE9l o en su "
                "carpeta, y no se puede."},
        Problem{"Denied", Kind::Refused, OpenFault::Denied,
                "No hay permiso para abrir el archivo datos\\security.db."},
        Problem{"Failed", Kind::Refused, OpenFault::Failed,
                "El archivo datos\\security.db no se pudo abrir."},
        Problem{"ServerUnreachable", Kind::Refused, OpenFault::Unreachable,
                "No se puede llegar al servidor del almac\xE9n de seguridad (host=db "
                "dbname=suite).",
                true},
        Problem{"ServerDenied", Kind::Refused, OpenFault::Denied,
                "El servidor (host=db dbname=suite) no da acceso al almac\xE9n de seguridad.",
                true},
        Problem{"ServerMissing", Kind::Refused, OpenFault::Missing,
                "El servidor (host=db dbname=suite) no tiene almac\xE9n de seguridad.", true},
        Problem{"ServerLocked", Kind::Refused, OpenFault::Locked,
                "Otro programa tiene bloqueado el almac\xE9n de seguridad del servidor (host=db "
                "dbname=suite).",
                true},
        Problem{"ServerNotAStore", Kind::Refused, OpenFault::NotAStore,
                "Las tablas del servidor (host=db dbname=suite) no son las de un almac\xE9n de "
                "seguridad.",
                true},
        Problem{"ServerOtherFormat", Kind::Refused, OpenFault::OtherFormat,
                "El almac\xE9n de seguridad del servidor (host=db dbname=suite) es de un formato "
                "que este programa no lee.",
                true},
        Problem{"ServerFailed", Kind::Refused, OpenFault::Failed,
                "El almac\xE9n de seguridad del servidor (host=db dbname=suite) no se pudo "
                "abrir.",
                true}),
    test_support::RowName);

// The name "a|b\nc.db" holds a "|" and a newline (0x0A, below 0x20). Each becomes one "?", which
// gives "a?b?c.db", and the heading's "|" is the only one left.
TEST(StoreProblemText, AFileNameCannotBreakTheMessageIntoLines) {
  const kev55::StoreProblem problem{Kind::Refused, OpenFault::Missing, "a|b\nc.db", "in English"};
  EXPECT_EQ(StoreProblemText(problem), std::string(kHeading) + "El archivo a?b?c.db no existe.");
}

}  // namespace
}  // namespace qx55
