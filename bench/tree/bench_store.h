#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/testing/temp_directory.h"

// The working directory that the tree benchmarks run in: a TOBRI.INI naming a real security store
// file, and that store with the login the tree window opens for.

namespace bench::tree {

// The procedure names for which the option catalogue asks O_VERIFI, as it passes them: upper-cased,
// in the order of its rows, without the separator.
inline constexpr std::array<std::string_view, 14> kCatalogueProcedures = {
    "ADMINISTRACION DE NOMINA",
    "JORVA:BRWVSV",
    "JORVA:BRWARH",
    "ADM070",
    "ADM010",
    "RESKO:NOMINA",
    "NAVRO:TREEAPP",
    "BOSAM:TREEAPP",
    "FENI:TREEAPP",
    "GORTM:TREEAPP",
    "PILK:SLCEMP",
    "AYUDASDELSISTEMA",
    "WEM:BRWTHY",
    "WEM:TREEAYUDA",
};

inline constexpr std::string_view kUser = "admin";
inline constexpr std::string_view kApplication = "NOMINA";

// The INI files of StoreDirectory: the program's own, which names the file, and one that names the
// same store on a server once AddServerStore has made it.
inline constexpr char kFileIni[] = "TOBRI.INI";
inline constexpr char kServerIni[] = "SERVER.INI";

// Makes a fresh temporary directory with TOBRI.INI ("[KEV55]\nStore=security.db\n") and the store,
// in which "admin" may run the tree window and every option of the catalogue, and the tree window's
// rules flag is on, so that the catalogue filters its rows. The process works in that directory
// while the object lives, with XDG_CACHE_HOME in it for the record of checked stores; the
// directory is removed at the end.
class StoreDirectory {
 public:
  StoreDirectory();
  ~StoreDirectory();
  StoreDirectory(const StoreDirectory&) = delete;
  StoreDirectory& operator=(const StoreDirectory&) = delete;

  // Empty when the directory and its store are ready; otherwise why not.
  const std::string& Error() const { return error_; }

  // Makes the same store on a server, in the current schema of the session that the connection
  // string names (an empty one), and kServerIni ("[KEV55]\nServer=<connection string>\n").
  // Empty when both are made; otherwise why not.
  std::string AddServerStore(const std::string& connection_string);

 private:
  std::string Make();

  test_support::TempDirectory directory_;
  std::filesystem::path previous_directory_;
  std::string error_;
};

// Reads the INI file and opens the store it names through the security library, as the program's
// entry does on thread 1. Empty when the store is open and the tree window's rules flag reads "1".
std::string OpenSecurityLibrary(const char* ini = kFileIni);

}  // namespace bench::tree
