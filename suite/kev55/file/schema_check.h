#pragma once

#include <sqlite3.h>

#include <string_view>

#include "suite/kev55/engine/fault.h"

namespace kev55 {

// A store is a file that anyone may have edited, and a table without its checks, or no longer
// STRICT, takes values the program never writes. So a store opens only with the schema that the
// program's own script makes: the same tables, each made by the same statement, with the same
// automatic indexes, and nothing else (no other table, index, view or trigger).
//
// Statements are compared as SQLite recorded them, except for blanks, line breaks, comments and
// the case of what is not quoted, none of which changes what a statement makes: a store made by an
// earlier build from a differently laid out script is still the program's own.
//
// Answers the verdict, or SQLite's refusal to read a schema.
EngineResult<bool> HasTheProgramsTables(sqlite3* db, std::string_view script);

}  // namespace kev55
