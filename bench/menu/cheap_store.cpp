// Makes a working directory like the demo's (its users, company, application, grants and rules),
// except that the password hashes have the test-only cost, so that a start-up measured in it shows
// what the program costs without the hash. With --server the store is made on a PostgreSQL server
// instead, in the current schema (an empty one) of the session that the libpq connection string
// names, and TOBRI.INI names the server; the string holds no password (PGPASSFILE gives it).
//
//   menu_bench_cheap_store <dir> [--server <connection string>]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "suite/kev55/store/security_store.h"

namespace {

constexpr const char* kEveryProcedure[] = {
    "Tobri:Frame",   "Tobri:TreeApp", "KEV045",           "ADMINISTRACION DE NOMINA",
    "Jorva:BrwVSV",  "Jorva:BrwARH",  "Adm070",           "Adm010",
    "RESKO:NOMINA",  "Navro:TreeApp", "Bosam:TreeApp",    "Feni:TreeApp",
    "Gortm:TreeApp", "Pilk:SlcEMP",   "AYUDASDELSISTEMA", "Wem:BrwTHY",
    "Wem:TreeAyuda",
};
constexpr std::string_view kAdministration[] = {
    "KEV045", "ADMINISTRACION DE NOMINA", "Jorva:BrwVSV", "Jorva:BrwARH", "Adm070", "Adm010"};

bool IsAdministration(std::string_view procedure) {
  for (std::string_view name : kAdministration) {
    if (procedure == name) return true;
  }
  return false;
}

bool Done(const kev55::Status& status) {
  if (!status.Ok()) std::fprintf(stderr, "menu_bench_cheap_store: %s\n", status.Error().c_str());
  return status.Ok();
}

bool Fill(kev55::SecurityStore& store) {
  bool done = Done(store.AddApplication({"NOMINA", "1.0 Demo"})) &&
              Done(store.AddCompany(
                  {"01", "Vestana Demo S.A.", "900123456-7", "C:\\NOMINA", "C:\\NOMINA\\DLL"}));
  for (const auto& [name, group] :
       {std::pair{"admin", "ADM"}, {"clerk", "USR"}, {"guest", "INV"}}) {
    kev55::NewUser user;
    user.name = name;
    user.group = group;
    done = done && Done(store.AddUser(user, name, kev55::HashCost::TestOnly)) &&
           Done(store.AllowCompany(name, "01"));
  }
  for (const char* procedure : kEveryProcedure) {
    done = done && Done(store.SetGrant("admin", "NOMINA", procedure, {1, 1, 1, 1})) &&
           Done(store.SetGrant("guest", "NOMINA", procedure, {0, 0, 0, 0}));
    if (!IsAdministration(procedure))
      done = done && Done(store.SetGrant("clerk", "NOMINA", procedure, {1, 1, 1, 1}));
  }
  return done && Done(store.SetRulesFlag("NOMINA", "Tobri:TreeApp", "1"));
}

}  // namespace

int main(int argc, char** argv) {
  const bool on_server = argc == 4 && std::string_view(argv[2]) == "--server";
  if (argc != 2 && !on_server) {
    std::fprintf(stderr, "usage: menu_bench_cheap_store <dir> [--server <connection string>]\n");
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  for (const char* leftover : {"security.db", "security.db-wal", "security.db-shm"}) {
    std::filesystem::remove(directory / leftover, error);
  }
  const std::string server = on_server ? argv[3] : "";
  {
    kev55::OpenedStore opened = on_server ? kev55::SecurityStore::CreateOnServer(server)
                                          : kev55::SecurityStore::Create(directory / "security.db");
    if (!opened.Ok()) {
      std::fprintf(stderr, "menu_bench_cheap_store: %s\n", opened.Error().c_str());
      return 1;
    }
    if (!Fill(*opened.Value())) return 1;
  }
  std::ofstream ini(directory / "TOBRI.INI");
  if (on_server) {
    ini << "[KEV55]\nServer=" << server << "\n";
  } else {
    ini << "[KEV55]\nStore=security.db\n";
  }
  if (!ini.flush()) {
    std::fprintf(stderr, "menu_bench_cheap_store: cannot write %s\n",
                 (directory / "TOBRI.INI").c_str());
    return 1;
  }
  return 0;
}
