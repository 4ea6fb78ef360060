#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The security store is one SQLite file in WAL mode, marked by its application id and schema
// version (its format); a store of format 1 or 2 is upgraded when it opens. Texts are the program's
// Windows-1252 bytes, compared byte for byte.
//
//   companies       code (key), name, nit (tax number), data_path, library_path
//   users           name (key), password_hash (Argon2id string), user_group, timer (hundredths of a
//                   second), title_style, wallpaper (0..255), hide_tree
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
inline constexpr std::int32_t kVersion = 3;

// The tables, in one script that the creating transaction runs.
extern const std::string_view kCreateTables;
// The tables as format 1 made them: what a store of format 1 holds before its upgrade.
extern const std::string_view kTablesOfFormat1;
// The tables as format 2 made them.
extern const std::string_view kTablesOfFormat2;
// What format 2 added to format 1 (the procedures) and format 3 to format 2 (the trail, the refused
// logins, the policy), each with the new format's mark, in scripts that the upgrading transaction
// runs one after the other.
extern const std::string_view kUpgradeFrom1;
extern const std::string_view kUpgradeFrom2;

// A column of the tables that kCreateTables makes: a whole number (INTEGER) or a text (TEXT).
struct Column {
  std::string_view table;
  std::string_view name;
  bool number;
  bool nullable;
};

// Every column of kCreateTables, table by table and each in its own order, as the script writes
// them: the one list of the store's columns, which the server's schema and a copy between stores
// take from here.
std::span<const Column> Columns();
// Every table of kCreateTables, in the script's order.
std::span<const std::string_view> Tables();

}  // namespace kev55::schema
