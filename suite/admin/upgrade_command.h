#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// Brings the store to the program's format: a server's store in one transaction
// (SecurityStore::UpgradeOnServer), a file as every opening of it does; then ends as every write
// of the tool does, and says which format the store had.
void UpgradeStore(const Arguments& arguments);

}  // namespace admin
