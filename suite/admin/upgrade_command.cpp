/*
 * Brings a server's store to kVersion through UpgradeOnServer, then opens the store, server or
 * file alike, with OpenStore. FinishWrite runs unless a server's store had that format already.
 */
#include "suite/admin/upgrade_command.h"

#include <iostream>
#include <string>

#include "suite/admin/admin_trail.h"
#include "suite/admin/store_access.h"
#include "suite/kev55/store/schema.h"

namespace admin {

void UpgradeStore(const Arguments& arguments) {
  const StoreName& name = arguments.stores[0];
  std::int32_t found = kev55::schema::kVersion;
  if (name.server) {
    const kev55::OpenStatus upgraded = kev55::SecurityStore::UpgradeOnServer(*name.server, found);
    if (!upgraded.Ok()) throw Failure(upgraded.Error());
  }
  auto store = OpenStore(name);
  const std::string format = "format " + std::to_string(kev55::schema::kVersion);
  // For a file, found still holds its initial kVersion, so without the name.server test every file
  // would return here and skip FinishWrite.
  if (name.server && found == kev55::schema::kVersion) {
    std::cout << "the security store " << name.Shown() << " is of " << format
              << " already; nothing was changed\n";
    return;
  }
  FinishWrite(*store, name, arguments, "the store was upgraded, but ");
  if (name.server) {
    std::cout << "upgraded the security store " << name.Shown() << " from format " << found
              << " to " << format << '\n';
  } else {
    std::cout << "the security store " << name.file << " is of " << format << '\n';
  }
}

}  // namespace admin
