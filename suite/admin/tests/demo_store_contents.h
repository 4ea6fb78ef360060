#pragma once

// What the demo script (suite/admin/make-demo-store.sh) puts in its store, for the tests that check
// the script's store and for those that make a store like it with cheap hashes.
namespace admin::testing {

inline constexpr char kDemoApplication[] = "NOMINA";
inline constexpr char kDemoCompany[] = "01";

// Each user's password is the user's name.
struct DemoUser {
  const char* name;
  const char* group;
};
inline constexpr DemoUser kDemoUsers[] = {{"admin", "ADM"}, {"clerk", "USR"}, {"guest", "INV"}};

// Every procedure of the demo: the administrator runs each with all four rights, the guest each
// but KEV045 with none.
inline constexpr const char* kDemoProcedures[] = {
    "Tobri:Frame",   "Tobri:TreeApp", "KEV045",           "ADMINISTRACION DE NOMINA",
    "Jorva:BrwVSV",  "Jorva:BrwARH",  "Adm070",           "Adm010",
    "RESKO:NOMINA",  "Navro:TreeApp", "Bosam:TreeApp",    "Feni:TreeApp",
    "Gortm:TreeApp", "Pilk:SlcEMP",   "AYUDASDELSISTEMA", "Wem:BrwTHY",
    "Wem:TreeAyuda",
};

// The administration's procedures, which the clerk may not run; the clerk runs the others with all
// four rights.
inline constexpr const char* kDemoAdministration[] = {
    "KEV045", "ADMINISTRACION DE NOMINA", "Jorva:BrwVSV", "Jorva:BrwARH", "Adm070", "Adm010"};

}  // namespace admin::testing
