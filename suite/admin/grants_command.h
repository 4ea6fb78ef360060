#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// Prints, for the store in the current schema of the session that --server opens, the statements
// a DBA runs by hand for the site's roles (docs/site-store.md): the roles made, their rights
// given, the store handed to its owner. It reads the schema's name and writes nothing.
void PrintGrants(const Arguments& arguments);

}  // namespace admin
