// The names and descriptions a screen reader hears: what a person sees, never the program's own
// names.
#include "platform/qt/accessible_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/runtime/listformat/list_format.h"

namespace qtdisplay::testing {
namespace {

// One row holds the snapshot fields that go in and the name and description that must come out.
// The label becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct NameCase {
  const char* label;
  rt::ControlKind kind;
  std::string text;
  std::string help;
  std::string accessible_name;
  const char* name;
  const char* description;
};

// GoogleTest finds this through the row's namespace and prints the label instead of the row's
// bytes.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.label; }

class ControlNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ControlNameTest, NamesWhatAPersonSees) {
  const NameCase& row = GetParam();
  rt::ControlSnapshot control;
  // Every row carries this program name and none expects it. A fallback to it would show in the
  // last row, where no other field offers a name.
  control.name = "?Button7";
  control.kind = row.kind;
  control.text = row.text;
  control.help = row.help;
  control.accessible_name = row.accessible_name;
  EXPECT_EQ(ControlName(control), QString::fromUtf8(row.name));
  EXPECT_EQ(ControlDescription(control), QString::fromUtf8(row.description));
}

using rt::ControlKind;
// The rows fix the order of the sources: text, then help, then accessible_name. The icon-only
// button has the last two and takes its help; having served as the name, that help is not repeated
// as the description. An entry's text is what was typed, so "Empleados" is passed over and
// "Buscar" names it. Text of blanks alone counts as none.
INSTANTIATE_TEST_SUITE_P(
    Rule, ControlNameTest,
    ::testing::Values(NameCase{"ButtonTextWithoutItsMnemonic", ControlKind::Button,
                               "&Expandir Todo", "", "", "Expandir Todo", ""},
                      NameCase{"DoubledAmpersandReadsAsOne", ControlKind::Button, "Altas && Bajas",
                               "", "", "Altas & Bajas", ""},
                      NameCase{"TextBeforeHelpWhichDescribes", ControlKind::CheckBox, "Exactamente",
                               "Buscar Exactamente", "", "Exactamente", "Buscar Exactamente"},
                      NameCase{"IconOnlyButtonByItsToolTip", ControlKind::Button, "",
                               "Ocultar Arbol", "Otro", "Ocultar Arbol", ""},
                      NameCase{"EntryIsNamedByHelpNotByWhatIsTyped", ControlKind::Entry,
                               "Empleados", "Buscar", "", "Buscar", ""},
                      NameCase{"ListByTheNameOfItsDefinition", ControlKind::List, "", "",
                               "Opciones", "Opciones", ""},
                      NameCase{"TabByTheNameOfItsDefinition", ControlKind::Tab, "", "",
                               "Buscar Opciones", "Buscar Opciones", ""},
                      NameCase{"AccentedTextConverted", ControlKind::Prompt, "Opci\xF3n", "", "",
                               "Opci\u00f3n", ""},
                      NameCase{"BlankTextFallsThrough", ControlKind::Button, "   ", "", "Opciones",
                               "Opciones", ""},
                      NameCase{"NothingNamesItSoNoName", ControlKind::Sheet, "", "", "", "", ""}),
    [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.label); });

// With help empty, the quoted tip in the column's format becomes the description, while the name
// still comes from accessible_name.
TEST(ControlDescriptionTest, AListWithoutHelpIsDescribedByItsColumnTip) {
  rt::ControlSnapshot control;
  control.kind = rt::ControlKind::List;
  control.accessible_name = "Opciones";
  control.column = rt::ParseListFormat("88L(2)*ITQ'Nombre del Procedimiento'").Value();
  // The description rests on the column, so the test stops here if the format gave none.
  ASSERT_TRUE(control.column);
  EXPECT_EQ(ControlName(control), QStringLiteral("Opciones"));
  EXPECT_EQ(ControlDescription(control), QStringLiteral("Nombre del Procedimiento"));
}

// The caption wins even though accessible_name is still set from the first check. A window with
// neither gets an empty name, not a placeholder.
TEST(WindowNameTest, CaptionElseTheNameOfItsDefinition) {
  rt::WindowSnapshot window;
  window.accessible_name = "Arbol";
  EXPECT_EQ(WindowName(window), QStringLiteral("Arbol"));
  window.caption = "Sistema de Vestana";
  EXPECT_EQ(WindowName(window), QStringLiteral("Sistema de Vestana"));
  EXPECT_EQ(WindowName(rt::WindowSnapshot{}), QString());
}

// Zones count from 0 in the code and from 1 for the listener, so index 2 without text reads as
// zone 3. Two blanks count as no text.
TEST(StatusZoneNameTest, AZoneReadsItsTextOrWhichZoneItIs) {
  EXPECT_EQ(StatusZoneName(0, QStringLiteral("Listo")), QStringLiteral("Listo"));
  EXPECT_EQ(StatusZoneName(2, QString()), QStringLiteral("Zona de estado 3"));
  EXPECT_EQ(StatusZoneName(1, QStringLiteral("  ")), QStringLiteral("Zona de estado 2"));
}

}  // namespace
}  // namespace qtdisplay::testing
