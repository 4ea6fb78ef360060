#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// Reads the whole store with the database's full check, then prints the users whose password
// hashes the store refuses or will make again at their next login, tab-separated under a header
// line, with the reason; never a hash. A Failure (exit code 1) when the store is damaged, with what
// the check found, or when there is any such user, so that a script can tell.
void CheckStore(const Arguments& arguments);

}  // namespace admin
