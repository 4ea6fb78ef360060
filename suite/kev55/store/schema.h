#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The security store is one SQLite file in WAL mode, marked by its application id and schema
// version (its format); a store of an earlier format is upgraded when it opens. Texts are the
// program's Windows-1252 bytes, compared byte for byte.
//
//   companies       code (key), name, nit (tax number), data_path, library_path
//   users           name (key), password_hash (empty since format 4; before, the Argon2id string),
//                   user_group, timer (hundredths of a second), title_style, wallpaper (0..255),
//                   hide_tree
//   login_keys      user_name (key), salt, passes, memory_kib, stored_key, server_key: what the
//                   store keeps of a user's password (store/login_proof.h); salt and keys raw bytes
//   user_companies  user_name, company: the companies a user may log in to
//   applications    code (key), version (the text shown in captions)
//   grants          user_name, application, procedure_key, procedure, can_add, can_change,
//                   can_delete, view_only (each 0..255): the procedures a user may run
//   procedure_rules application, procedure_key, procedure, flag (one character)
//   control_rules   application, procedure_key, procedure, control, user_group, restriction and
//                   visibility (one character each)
//   procedures      application, procedure_key, procedure, converted (the name as the suite's
//                   other tools key it), program (the code of the program that registered it): the
//                   procedures the security library has seen, as it first saw them
//   audit           id (in the order written), at (UTC, "YYYY-MM-DDTHH:MM:SSZ"), event, user_name
//                   (as given), company, application, host (the workstation), account (who did
//                   it), detail (what changed): the trail, only ever appended to but by pruning
//   refused_logins  user_name (without trailing blanks), at (seconds since 1970, UTC): the refused
//                   logins that the throttle counts, cleared by the name's next accepted login
//   policy          name (key), value (INTEGER): the store's settings, such as the throttle's
//
// Application codes and procedure keys are stored normalised (upper case, no trailing blanks) so
// that lookups ignore case and padding; `procedure` keeps the name as it was given, for listings.
// User names, company codes and groups are stored without trailing blanks; control names exactly
// as given. Every reference is a foreign key.

namespace kev55::schema {

inline constexpr std::int32_t kApplicationId = 0x54425253;  // "TBRS"
inline constexpr std::int32_t kVersion = 4;

// The tables, in one script that the creating transaction runs.
extern const std::string_view kCreateTables;

// What one format added to the one before it: format 1 its first tables, format 2 the catalogue of
// procedures, format 3 the trail, the refused logins and the policy, format 4 the login keys. An
// upgrade walks the steps after the store's format, in one transaction, on either engine: each
// step's tables, and for a step that converts password hashes, every users.password_hash inside
// the bounds (store/stored_hash.h) made a login_keys row (KeysOfStoredHash) and emptied.
struct FormatStep {
  std::int32_t format;
  std::string_view tables;
  bool converts_password_hashes;
};
std::span<const FormatStep> FormatSteps();

// The tables of a store of that format, from 1 to kVersion: what it holds before its upgrade.
std::string_view TablesOfFormat(std::int32_t format);

// What a column holds: a text (TEXT), a whole number (INTEGER) or raw bytes (BLOB).
enum class ColumnKind { Text, Number, Bytes };

// A column of the tables that a script makes.
struct Column {
  std::string_view table;
  std::string_view name;
  ColumnKind kind;
  bool nullable;
};

// Every column of kCreateTables, table by table and each in its own order, as the script writes
// them: the one list of the store's columns, which the server's schema and a copy between stores
// take from here.
std::span<const Column> Columns();
// Every table of kCreateTables, in the script's order.
std::span<const std::string_view> Tables();

// The columns and tables of another script written in kCreateTables' layout (a table begins with
// "CREATE TABLE <name> (", each column on a line of its own), such as the server's own tables;
// they point into the script.
std::vector<Column> ColumnsOf(std::string_view script);
std::vector<std::string_view> TablesOf(std::string_view script);

}  // namespace kev55::schema
