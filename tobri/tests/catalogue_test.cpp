// The option catalogue built for a user: sections, the row filter, the carried-over record buffer,
// numbering, colours and the contraction of the whole tree.
#include <gtest/gtest.h>

#include <utility>

#include "platform/testing/table_rows.h"
#include "tobri/shell/libraries.h"
#include "tobri/tests/logged_in_entry.h"
#include "tobri/tests/program_fixture.h"
#include "tobri/tree/option_catalogue.h"

namespace tobri::testing {
namespace {

using test_support::PrintTo;

using Rows = std::vector<std::pair<std::string, int>>;

// Each pair is a row's text and its level once ContractAll has run: a heading with options under
// it stands at -1, its options at 2. The first six rows are the Administracion section, and the
// cases that leave that section out start at begin() + 6, so a row added there moves that offset.
// The literal for "Campa\xF1" is split because the following 'a' is a hexadecimal digit and would
// be read as part of the escape.
const Rows kFullTree = {{"Administracion", -1},
                        {"Variables Generales de Usuario", 2},
                        {"Instalaci\xF3n de Archivos", 2},
                        {std::string(35, '_'), 2},
                        {"Companias de Acceso", 2},
                        {"Administracion de Seguridad", 2},
                        {"Vestana", -1},
                        {"Prestamos", 2},
                        {"Auxilios", 2},
                        {"Capacitacion", 2},
                        {"Campa\xF1"
                         "as de Salud",
                         2},
                        {"Consulta de Empleados", 2},
                        {"Ayuda", -1},
                        {"Registro", 2},
                        {"Buscar Ayuda sobre...", 2}};

struct CatalogueCase {
  const char* name;
  char administration_flag;
  const char* filter_flag;
  // The procedures the user may run; nullopt: the demo's admin.
  std::optional<std::vector<std::string>> may_run;
  Rows rows;
  // How many O_VERIFI checks the trace must show. With the filter on, that is one for each row
  // except the separator: 15 - 1 = 14 for the full tree, and 9 without the Administracion section.
  // Refused rows count too.
  std::size_t checks;
};

class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueTest, BuildsTheRowsTheUserMaySeeAndContractsThem) {
  const CatalogueCase& row = GetParam();
  ProgramFixture fixture;
  // An empty list still counts as a value here: it makes a user who may run nothing, while nullopt
  // takes the demo's admin.
  if (row.may_run) {
    fixture.MakeStore(DemoStoreWithUser{{.name = "ana", .group = "ADM"}, *row.may_run});
  } else {
    fixture.MakeStore();
  }

  rt::Queue<QPRC> rows;
  // The entry fills rows by reference, so rows is declared before the program and read only after
  // Join().
  rt::HeadlessProgram program(LoggedInEntry(row.may_run ? "ana" : "admin", [&] {
    // Has to be set before BuildOptionTree, which leaves out the Administracion section for 'S' or
    // 's' and keeps it for other characters.
    glo::BOTON.SetAt(40, row.administration_flag);
    rt::FixedText<1> filter(row.filter_flag);
    OptionCatalogue catalogue(rows, filter, nullptr);
    catalogue.BuildOptionTree();
    catalogue.ContractAll();
  }));
  program.Join();

  Rows built;
  // Queue rows count from 1, and ORDEN must equal that position as three digits, so the seventh
  // row carries "007". The four characters are those digits and the terminator.
  for (std::size_t i = 1; i <= rows.Count(); ++i) {
    const QPRC& option = rows.Row(i);
    built.emplace_back(option.TEXTO.Str(), option.LEVEL);
    char number[4];
    std::snprintf(number, sizeof number, "%03zu", i);
    EXPECT_EQ(option.ORDEN, number) << "numbered without gaps";
    EXPECT_EQ(option.NORMALFG, 0);
    EXPECT_EQ(option.NORMALBG, -1);
    EXPECT_EQ(option.SELECTEDFG, 16777215);
    EXPECT_EQ(option.SELECTEDBG, 3123963);
    EXPECT_EQ(option.ICONO, 0);
  }
  EXPECT_EQ(built, row.rows);
  EXPECT_EQ(Matching(fixture.TraceWords(), "security O_VERIFI").size(), row.checks);
}

// Rights to some options but to none of the section headings; kHeadingsOnly is the reverse for
// Vestana and Ayuda.
const std::vector<std::string> kOptionsButNoHeadings = {"Jorva:BrwVSV", "Navro:TreeApp",
                                                        "Bosam:TreeApp", "Wem:BrwTHY"};
const std::vector<std::string> kHeadingsOnly = {"RESKO:NOMINA", "AYUDASDELSISTEMA"};

// A heading that ends up without options stays at 1, since contraction turns only a heading with
// rows under it to -1. Options whose heading was refused stay at 2. With the filter at "0" a user
// without rights still gets all the rows, and no check is made.
INSTANTIATE_TEST_SUITE_P(
    Users, CatalogueTest,
    ::testing::Values(
        CatalogueCase{"EverySection", ' ', "1", std::nullopt, kFullTree, 14},
        CatalogueCase{"AdministrationLeftOutByS", 'S', "1", std::nullopt,
                      Rows(kFullTree.begin() + 6, kFullTree.end()), 9},
        CatalogueCase{"AdministrationLeftOutByLowerS", 's', "1", std::nullopt,
                      Rows(kFullTree.begin() + 6, kFullTree.end()), 9},
        CatalogueCase{"AnotherCharacterKeepsIt", 'X', "1", std::nullopt, kFullTree, 14},
        CatalogueCase{"FilterOffAsksNothing", ' ', "0", std::vector<std::string>{}, kFullTree, 0},
        CatalogueCase{"RefusedHeadingsLeaveTheirOptionsUnderThePreviousRow",
                      ' ',
                      "1",
                      kOptionsButNoHeadings,
                      {{"Variables Generales de Usuario", 2},
                       {std::string(35, '_'), 2},
                       {"Prestamos", 2},
                       {"Auxilios", 2},
                       {"Registro", 2}},
                      14},
        CatalogueCase{"HeadingsWithoutOptionsAreLeaves",
                      'S',
                      "1",
                      kHeadingsOnly,
                      {{"Vestana", 1}, {"Ayuda", 1}},
                      9},
        CatalogueCase{
            "NothingAdmittedLeavesAnEmptyTree", 'S', "1", std::vector<std::string>{}, {}, 9}),
    test_support::RowName);

// The user may run nothing, so the separator, which is added without a check, is the one row left.
// Its level 2 and its MODULO come from the record buffer, which still holds what the refused rows
// before it put there. Clearing the buffer on a refusal would break this.
TEST(Catalogue, TheSeparatorKeepsTheLevelAndGroupOfTheRowBeforeItEvenWhenThatWasRefused) {
  ProgramFixture fixture;
  fixture.MakeStore(DemoStoreWithUser{{.name = "ana", .group = "ADM"}, {}});
  rt::Queue<QPRC> rows;
  rt::HeadlessProgram program(LoggedInEntry("ana", [&] {
    rt::FixedText<1> filter("1");
    OptionCatalogue catalogue(rows, filter, nullptr);
    catalogue.BuildOptionTree();
  }));
  program.Join();
  ASSERT_EQ(rows.Count(), 1u);
  const QPRC& separator = rows.Row(1);
  EXPECT_EQ(separator.PROCEDIMIENTO, std::string(35, '_'));
  EXPECT_EQ(separator.PROCESO, "YOLB");
  EXPECT_EQ(separator.LEVEL, 2);
  EXPECT_EQ(separator.MODULO, "Administracion");
  const auto checks = Matching(fixture.TraceWords(), "security O_VERIFI");
  EXPECT_EQ(checks.size(), 14u);
  // The separator's procedure is a run of underscores, so a check line containing "___" would mean
  // that it had been asked about.
  for (const auto& check : checks) EXPECT_EQ(check.find("___"), std::string::npos) << check;
}

TEST(Catalogue, ContractingAnEmptyTreeChangesNothingAndFetchesNoRow) {
  rt::Queue<QPRC> rows;
  // A marker in the record buffer: fetching any row would overwrite it, so finding it intact shows
  // that none was fetched.
  rows.Buffer().TEXTO.Set("kept");
  rt::FixedText<1> filter;
  OptionCatalogue(rows, filter, nullptr).ContractAll();
  EXPECT_EQ(rows.Count(), 0u);
  EXPECT_EQ(rows.Buffer().TEXTO, "kept");
}

}  // namespace
}  // namespace tobri::testing
