#pragma once

#include "suite/admin/arguments.h"

namespace admin {

// Makes a new store as create does and copies the whole of another into it, on either engine,
// all or nothing: when the copy fails the new store is taken away again. Then checks it as every
// write does and prints each table with the rows copied into it, tab-separated under a header line.
void CopyStore(const Arguments& arguments);

}  // namespace admin
