#pragma once

#include <span>
#include <string>
#include <string_view>

// The security store on a PostgreSQL server: the tables of the file's format (store/schema.h) in
// the connection's current schema, each text column compared byte for byte (collation "C"), and
// the table store_format, whose one row marks the schema as a security store of this program and
// gives its format. A store on a server starts at format 3. Triggers and rules are not the
// program's and make the tables refused, as a file's are.

namespace kev55::server_schema {

// The tables and the mark of this format, in one script that the creating transaction runs: the
// file's script (store/schema.h) as the server writes it, after the mark.
const std::string& CreateTablesScript();

// A column as the server describes it (information_schema.columns).
struct Column {
  std::string_view table;
  std::string_view name;
  std::string_view type;
  bool nullable;
};

// Every column the program's tables have, ordered by table and then by position.
std::span<const Column> Columns();

// Every table the program makes, the mark included.
std::span<const std::string_view> Tables();

}  // namespace kev55::server_schema
