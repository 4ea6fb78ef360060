/*
 * Builds a program entry that owns the user name and the body, and runs the body between the
 * security library's initialisation and its kill.
 */
#include "tobri/tests/logged_in_entry.h"

#include <utility>

#include "tobri/shell/libraries.h"
#include "tobri/shell/services.h"
#include "tobri/tests/demo_logins.h"

namespace tobri::testing {

std::function<int()> LoggedInEntry(std::string user, std::function<void()> body) {
  return [user = std::move(user), body = std::move(body)] {
    Ini().Init("TOBRI.INI", 0, 0);
    kev55::Init(Errors(), Ini());
    kev::USUARIO.Set(user);
    kev::APLICACION.Set(kDemoApplication);
    body();
    kev55::Kill();
    return 0;
  };
}

}  // namespace tobri::testing
