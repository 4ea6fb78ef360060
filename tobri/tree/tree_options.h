#pragma once

#include <cstddef>
#include <string_view>

#include "tobri/shell/libraries.h"

// Every row of the option tree and what choosing it does, in one table: a new option is one more
// row here.
namespace tobri {

// The administration section is left out for a user whose suite flag 40 is "S".
enum class TreeSection { Administration, System, Help };

// What choosing an option does. An option that does nothing leaves it empty.
struct OptionLaunch {
  // A module procedure to start, with or without the caller's name...
  void (*start)() = nullptr;
  void (*start_with_caller)(std::string_view) = nullptr;
  // ...or a sibling program to run.
  std::string_view program{};
  // The position of the suite's flag string set to "S" first; 0 for none.
  std::size_t flag_position = 0;

  constexpr bool Launches() const {
    return start != nullptr || start_with_caller != nullptr || !program.empty();
  }
};

struct TreeOption {
  TreeSection section;
  // A separator row is a line of underscores that keeps the level and the group of the row set up
  // before it and is shown whatever the row filter says; it has none of the fields below.
  bool separator = false;
  std::string_view text{};
  // 2 for an option; -1 for a section heading, of depth 1, which the tree's contraction leaves
  // contracted when options follow it.
  int level = 2;
  // The name the access check asks about, upper-cased in the row, and the name a module procedure
  // starts and is traced by.
  std::string_view procedure{};
  std::string_view process{};
  // The row's launch group: the launcher's first key, the procedure its second.
  std::string_view group{};
  OptionLaunch launch{};
};

// In the order of the rows.
inline constexpr TreeOption kTreeOptions[] = {
    {.section = TreeSection::Administration,
     .text = "Administracion",
     .level = -1,
     .procedure = "ADMINISTRACION DE NOMINA",
     .process = "",
     .group = "Administracion"},
    {.section = TreeSection::Administration,
     .text = "Variables Generales de Usuario",
     .procedure = "Jorva:BrwVSV",
     .process = "Jorva:BrwVSV",
     .group = "Jorva:BrwVSV",
     .launch = {.start = &jorva::BrwVSV}},
    {.section = TreeSection::Administration,
     .text = "Instalaci\xF3n de Archivos",
     .procedure = "Jorva:BrwARH",
     .process = "Jorva:BrwARH",
     .group = "Administracion",
     .launch = {.start = &jorva::BrwARH}},
    {.section = TreeSection::Administration, .separator = true},
    {.section = TreeSection::Administration,
     .text = "Companias de Acceso",
     .procedure = "Adm070",
     .process = "Adm070",
     .group = "Administracion",
     .launch = {.start = &jorva::Adm070}},
    {.section = TreeSection::Administration,
     .text = "Administracion de Seguridad",
     .procedure = "Adm010",
     .process = "Adm010",
     .group = "Administracion",
     .launch = {.start = &jorva::Adm010}},

    {.section = TreeSection::System,
     .text = "Vestana",
     .level = -1,
     .procedure = "RESKO:NOMINA",
     .process = "Tamvu:Nomina",
     .group = "Tamvu:Nomina"},
    {.section = TreeSection::System,
     .text = "Prestamos",
     .procedure = "Navro:TreeApp",
     .process = "Navro:TreeApp",
     .group = "Prestamos",
     .launch = {.program = "DRAV.exe", .flag_position = 7}},
    {.section = TreeSection::System,
     .text = "Auxilios",
     .procedure = "Bosam:TreeApp",
     .process = "Bosam:TreeApp",
     .group = "Auxilios",
     .launch = {.program = "PEKO.exe", .flag_position = 22}},
    {.section = TreeSection::System,
     .text = "Capacitacion",
     .procedure = "Feni:TreeApp",
     .process = "Feni:TreeApp",
     .group = "Capacitacion",
     .launch = {.program = "ZU.exe", .flag_position = 4}},
    {.section = TreeSection::System,
     .text = "Campa\xF1"
             "as de Salud",
     .procedure = "Gortm:TreeApp",
     .process = "Gortm:TreeApp",
     .group = "Cronogramas",
     .launch = {.start = &gortm::TreeApp, .flag_position = 91}},
    {.section = TreeSection::System,
     .text = "Consulta de Empleados",
     .procedure = "Pilk:SlcEMP",
     .process = "Pilk:SlcEMP",
     .group = "Consultas",
     .launch = {.start = &pilk::SlcEMP}},

    {.section = TreeSection::Help,
     .text = "Ayuda",
     .level = -1,
     .procedure = "AYUDASDELSISTEMA",
     .process = "MO",
     .group = "Ayuda"},
    {.section = TreeSection::Help,
     .text = "Registro",
     .procedure = "Wem:BrwTHY",
     .process = "MO",
     .group = "Ayuda",
     .launch = {.start_with_caller = &wem::BrwTHY}},
    {.section = TreeSection::Help,
     .text = "Buscar Ayuda sobre...",
     .procedure = "Wem:TreeAyuda",
     .process = "MO",
     .group = "Ayuda",
     .launch = {.start_with_caller = &wem::TreeAyuda}},
};

// The launch groups in their order of comparison: the launcher takes the first whose name is the
// chosen row's group and, in the order of the rows, that group's option of the row's procedure.
inline constexpr std::string_view kLaunchGroups[] = {
    "Consultas", "Prestamos",   "Administracion", "Jorva:BrwVSV",
    "Auxilios",  "Cronogramas", "Capacitacion",   "Ayuda",
};

}  // namespace tobri
