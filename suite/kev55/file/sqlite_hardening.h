#pragma once

#include <sqlite3.h>

namespace kev55 {

// Makes a new connection to a store safe to use and gives SQLite's result. A store is a file that
// anyone might have handed over, so nothing in it may run code of its own: no triggers, no views,
// no functions from its schema, no writes to the schema itself. A lock held by another program is
// waited for a moment before a statement gives up.
int Harden(sqlite3* db);

}  // namespace kev55
