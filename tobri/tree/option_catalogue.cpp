/*
 * Builds the option tree's rows in a fixed order and sets which nodes are contracted. The section
 * builders fill the single record buffer and append it, so a field left alone carries over from
 * the row before, and reordering rows can change their launch group. BuildOptionTree then goes
 * over the finished rows to number and style them, while ContractAll sets the sign of each LEVEL.
 * The filter flag must be set before the build, because AddOptionRow reads it for every option.
 */
#include "tobri/tree/option_catalogue.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/runtime/text/codepage.h"
#include "platform/runtime/window/window.h"
#include "tobri/shell/libraries.h"

namespace tobri {
namespace {

constexpr std::string_view kSeparator = "___________________________________";
static_assert(kSeparator.size() == 35);

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kNoColour = -1;
constexpr std::int32_t kWhite = 16777215;
// With blue in the high byte this is blue 47, green 170, red 251.
constexpr std::int32_t kOrange = 3123963;

}  // namespace

OptionCatalogue::OptionCatalogue(rt::Queue<QPRC>& rows, const rt::FixedText<1>& row_filter_flag,
                                 rt::Window* window)
    : rows_(rows), row_filter_flag_(row_filter_flag), window_(window) {}

void OptionCatalogue::SetUp(std::string_view text, int level, std::string_view procedure) {
  QPRC& row = rows_.Buffer();
  row.TEXTO.Set(text);
  row.LEVEL = level;
  row.PROCEDIMIENTO.Set(rt::UpperCp1252(procedure));
}

void OptionCatalogue::BuildOptionTree() {
  const std::string administration_flag = rt::UpperCp1252(std::string(1, glo::BOTON.At(40)));
  if (administration_flag != "S") BuildAdministrationSection();
  BuildSystemSection();
  BuildHelpSection();
  for (std::size_t i = 1; i <= rows_.Count(); ++i) {
    rows_.Fetch(i);
    QPRC& row = rows_.Buffer();
    char number[8];
    // Three digits fill ORDEN exactly: row 7 becomes "007", and the remainder turns row 1000 into
    // "000" instead of a fourth digit.
    std::snprintf(number, sizeof number, "%03zu", i % 1000);
    row.ORDEN.Set(number);
    if (row.LEVEL == 0) row.LEVEL = 2;
    StyleOptionRow();
    rows_.Put(i);
  }
}

void OptionCatalogue::AddOptionRows(std::span<const CatalogueOption> options) {
  QPRC& row = rows_.Buffer();
  for (const CatalogueOption& option : options) {
    SetUp(option.text, option.level, option.procedure);
    if (option.process != nullptr) row.PROCESO.Set(option.process);
    if (option.group != nullptr) row.MODULO.Set(option.group);
    AddOptionRow();
  }
}

void OptionCatalogue::BuildAdministrationSection() {
  static constexpr CatalogueOption kBeforeSeparator[] = {
      {"Administracion", -1, "ADMINISTRACION DE NOMINA", "", "Administracion"},
      {"Variables Generales de Usuario", 2, "Jorva:BrwVSV", "Jorva:BrwVSV", "Jorva:BrwVSV"},
      {"Instalaci\xF3n de Archivos", 2, "Jorva:BrwARH", "Jorva:BrwARH", "Administracion"},
  };
  // The null groups keep "Administracion" from the row before the separator, which leaves MODULO
  // alone; the launcher finds both procedures under that group.
  static constexpr CatalogueOption kAfterSeparator[] = {
      {"Companias de Acceso", 2, "Adm070", "Adm070", nullptr},
      {"Administracion de Seguridad", 2, "Adm010", "Adm010", nullptr},
  };
  AddOptionRows(kBeforeSeparator);
  AddSeparatorRow();
  AddOptionRows(kAfterSeparator);
}

void OptionCatalogue::BuildSystemSection() {
  // The literal with \xF1 is split in two because the hex escape would otherwise take the
  // following "a" as another digit.
  static constexpr CatalogueOption kOptions[] = {
      {"Vestana", -1, "RESKO:NOMINA", "Tamvu:Nomina", "Tamvu:Nomina"},
      {"Prestamos", 2, "Navro:TreeApp", "Navro:TreeApp", "Prestamos"},
      {"Auxilios", 2, "Bosam:TreeApp", "Bosam:TreeApp", "Auxilios"},
      {"Capacitacion", 2, "Feni:TreeApp", "Feni:TreeApp", "Capacitacion"},
      {"Campa\xF1" "as de Salud", 2, "Gortm:TreeApp", "Gortm:TreeApp", "Cronogramas"},
      {"Consulta de Empleados", 2, "Pilk:SlcEMP", "Pilk:SlcEMP", "Consultas"},
  };
  AddOptionRows(kOptions);
}

void OptionCatalogue::BuildHelpSection() {
  static constexpr CatalogueOption kOptions[] = {
      {"Ayuda", -1, "AYUDASDELSISTEMA", "MO", "Ayuda"},
      {"Registro", 2, "Wem:BrwTHY", "MO", nullptr},
      {"Buscar Ayuda sobre...", 2, "Wem:TreeAyuda", "MO", nullptr},
  };
  AddOptionRows(kOptions);
}

void OptionCatalogue::AddOptionRow() {
  if (row_filter_flag_ == "1") {
    const std::string procedure(rows_.Buffer().PROCEDIMIENTO.Trimmed());
    // A refused option is not appended, but its values stay in the buffer and the next row
    // inherits from them.
    if (kev55::O_VERIFI(kev::USUARIO.Str(), std::string(kev::APLICACION.Raw()), procedure) == 0) return;
  }
  rows_.Append();
}

void OptionCatalogue::AddSeparatorRow() {
  QPRC& row = rows_.Buffer();
  row.TEXTO.Set(kSeparator);
  row.PROCEDIMIENTO.Set(kSeparator);
  row.PROCESO.Set("YOLB");
  rows_.Append();
}

void OptionCatalogue::StyleOptionRow() {
  QPRC& row = rows_.Buffer();
  row.NORMALFG = kBlack;
  row.NORMALBG = kNoColour;
  row.SELECTEDFG = kWhite;
  row.SELECTEDBG = kOrange;
}

void OptionCatalogue::ContractAll() {
  const std::size_t count = rows_.Count();
  for (std::size_t i = 1; i <= count; ++i) {
    // The last row is compared with 0 and so stays expanded. Levels -1, 2, 2 give -1, 2, 2: the
    // heading is shallower than the row after it, the options are not. Comparing absolute values
    // makes a second call give the same result.
    const long next = i < count ? std::labs(rows_.Row(i + 1).LEVEL) : 0;
    rows_.Fetch(i);
    QPRC& row = rows_.Buffer();
    const std::int32_t current = std::abs(row.LEVEL);
    row.LEVEL = current < next ? -current : current;
    rows_.Put(i);
  }
  rows_.Fetch(1);
  if (window_ != nullptr) window_->Display();
}

}  // namespace tobri
