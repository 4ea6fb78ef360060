// One workstation starting against a store on a server, for the tests that start many at once: it
// logs in as the sample's admin and reads the rules of the tree window's opening in one snapshot.
// Prints "accepted <rules flag> <control rule of ?Boton1 for USR>" or "refused" and ends with 0;
// ends with 1 when the store does not open, 2 when it is called wrongly.
#include <cstdio>

#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/store_snapshot.h"
#include "suite/kev55/tests/store_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: kev55_login_probe <connection string>\n", stderr);
    return 2;
  }
  kev55::OpenedStore opened = kev55::SecurityStore::OpenOnServer(argv[1]);
  if (!opened.Ok()) {
    std::fprintf(stderr, "%s\n", opened.Error().c_str());
    return 1;
  }
  kev55::SecurityStore& store = *opened.Value();
  if (!store.VerifyLogin("admin", kev55::testing::kAdminPassword, "01", "ADM", "NOMINA")) {
    std::puts("refused");
    return 0;
  }
  const kev55::StoreSnapshot opening(store);
  std::printf("accepted %s %s\n", opening.RulesFlag("NOMINA", "Tobri:TreeApp").c_str(),
              opening.ControlRule("NOMINA", "Tobri:TreeApp", "?Boton1", "USR").c_str());
  return 0;
}
