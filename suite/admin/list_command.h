#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// Prints one kind of entry as tab-separated lines under a header line, texts back in UTF-8.
// Password hashes are never printed.
void ListStore(const Arguments& arguments);

}  // namespace admin
