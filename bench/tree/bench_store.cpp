/*
 * Prepares the process for a tree benchmark: working directory, cache variable, INI file and a
 * store filled for one login. The file store and the server store both go through FillStore, so
 * they get the same rows, and OpenSecurityLibrary opens whichever one its INI names. Directory and
 * variable belong to the whole process, so StoreDirectory objects must not overlap.
 */
#include "bench/tree/bench_store.h"

#include <cstdlib>
#include <fstream>

#include "suite/kev55/library_store.h"
#include "suite/kev55/store/security_store.h"
#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/windows/protocol.h"

namespace bench::tree {
namespace fs = std::filesystem;
namespace {

using tobri::kTreeProcedure;
// As the store names them when an administrator grants them.
constexpr std::string_view kGrantedProcedures[] = {
    "Tobri:TreeApp",    "ADMINISTRACION DE NOMINA",
    "Jorva:BrwVSV",     "Jorva:BrwARH",
    "Adm070",           "Adm010",
    "RESKO:NOMINA",     "Navro:TreeApp",
    "Bosam:TreeApp",    "Feni:TreeApp",
    "Gortm:TreeApp",    "Pilk:SlcEMP",
    "AYUDASDELSISTEMA", "Wem:BrwTHY",
    "Wem:TreeAyuda",
};

std::string FillStore(kev55::SecurityStore& store) {
  const std::string user(kUser);
  const std::string application(kApplication);
  kev55::NewUser admin;
  admin.name = user;
  admin.group = "ADM";
  // All five calls have run by the time the first status is checked, unlike the grants below,
  // which stop at the first failure.
  for (const kev55::Status& status : {
           store.AddApplication({application, "1.0 Bench"}),
           store.AddCompany(
               {"01", "Vestana Bench S.A.", "900123456-7", "C:\\NOMINA", "C:\\NOMINA\\DLL"}),
           store.AddUser(admin, user, kev55::HashCost::TestOnly),
           store.AllowCompany(user, "01"),
           store.SetRulesFlag(application, kTreeProcedure, "1"),
       }) {
    if (!status.Ok()) return status.Error();
  }
  // Fifteen grants: the tree window and the 14 names of kCatalogueProcedures, which has them in
  // upper case. A new option needs a row in both lists.
  for (std::string_view procedure : kGrantedProcedures) {
    const kev55::Status status = store.SetGrant(user, application, procedure, {1, 1, 1, 1});
    if (!status.Ok()) return status.Error();
  }
  return {};
}

}  // namespace

// The old directory is saved before Make changes it. Make's failures are kept in error_, so the
// destructor still runs and restores it.
StoreDirectory::StoreDirectory() : previous_directory_(fs::current_path()) { error_ = Make(); }

StoreDirectory::~StoreDirectory() {
  // The process leaves the directory before directory_, destroyed after this body, removes it; the
  // error code keeps the destructor from throwing.
  std::error_code ignored;
  fs::current_path(previous_directory_, ignored);
  unsetenv("XDG_CACHE_HOME");
}

std::string StoreDirectory::Make() {
  std::error_code error;
  fs::current_path(directory_.Path(), error);
  if (error) return "cannot work in " + directory_.Path().string() + ": " + error.message();
  setenv("XDG_CACHE_HOME", (directory_.Path() / "cache").c_str(), 1);
  // The name is relative, so the change of directory has to come first. The store's name must
  // match the one created below.
  if (!(std::ofstream(kFileIni) << "[KEV55]\nStore=security.db\n")) return "cannot write TOBRI.INI";
  kev55::OpenedStore opened = kev55::SecurityStore::Create(directory_.Path() / "security.db");
  if (!opened.Ok()) return opened.Error();
  return FillStore(*opened.Value());
}

std::string StoreDirectory::AddServerStore(const std::string& connection_string) {
  kev55::OpenedStore opened = kev55::SecurityStore::CreateOnServer(connection_string);
  if (!opened.Ok()) return opened.Error();
  if (std::string problem = FillStore(*opened.Value()); !problem.empty()) return problem;
  // Written last, so this INI appears only once the server's store is filled.
  if (!(std::ofstream(directory_.Path() / kServerIni)
        << "[KEV55]\nServer=" << connection_string << "\n")) {
    return std::string("cannot write ") + kServerIni;
  }
  return {};
}

std::string OpenSecurityLibrary(const char* ini) {
  tobri::Ini().Init(ini, 0, 0);
  kev55::Init(tobri::Errors(), tobri::Ini());
  // Init's outcome is read from Store(). On an error the library is not shut down here; the
  // probe's caller does that with kev55::Kill.
  if (kev55::Store() == nullptr) return "the security library did not open the store";
  if (kev55::LEERSPR(std::string(kApplication), std::string(kTreeProcedure)) != "1") {
    return "the tree window's rules flag is not on, so its catalogue would not filter";
  }
  return {};
}

}  // namespace bench::tree
