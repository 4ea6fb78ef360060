#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The security store on a PostgreSQL server: the tables of the file's format (store/schema.h) in
// the connection's current schema, each text column compared byte for byte (collation "C"), the
// table store_format, whose one row marks the schema as a security store of this program and
// gives its format, and from format 4 on the server's own tables (server/site_tables.h) and
// functions (server/site_functions.h). A store on a server starts at format 3: a new one is made
// as a store of format 3 and brought to this format in the same transaction, by the steps that
// upgrade an existing one (server/site_format.h). Triggers and rules but the trail's own are not
// the program's and make the tables refused, as a file's are.

namespace kev55::server_schema {

inline constexpr std::int32_t kFirstFormat = 3;
inline constexpr std::string_view kFormatMark = "store_format";

// The mark and the tables of a store of the first format, in one script.
std::string FirstFormatScript();

// A script of tables in the file's layout as the server writes them.
std::string ServerScript(std::string_view file_script);

// A column as the server describes it (information_schema.columns).
struct Column {
  std::string_view table;
  std::string_view name;
  std::string_view type;
  bool nullable;
};

// Every column the program's tables have, ordered by table and then by position.
std::span<const Column> Columns();
// The same for a store of an earlier format, from kFirstFormat on.
std::vector<Column> ColumnsOfFormat(std::int32_t format);

// Every table the program makes, the mark and the server's own included, sorted.
std::span<const std::string_view> Tables();

}  // namespace kev55::server_schema
