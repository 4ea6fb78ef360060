#include "suite/admin/grants_command.h"

#include <iostream>
#include <string>

#include "platform/runtime/text/codepage.h"
#include "suite/admin/store_access.h"

namespace admin {

void PrintGrants(const Arguments& arguments) {
  // A copy: the fallback that Option may answer with lives only as long as this statement.
  const std::string server = arguments.Option("server", {});
  if (server.empty()) {
    throw UsageError("grants needs --server '<connection string>' (see tobri-admin --help)");
  }
  std::string statements;
  Check(kev55::SecurityStore::RoleStatementsOnServer(server, statements));
  std::cout << rt::Utf8FromCp1252(statements);
}

}  // namespace admin
