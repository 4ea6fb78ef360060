/*
 * Keeps the SQL scripts that make the store's tables, and reads the list of tables and columns
 * back out of their text. Each format's addition is written once: the upgrade steps use the pieces
 * singly, and the joined scripts put the same pieces together for a whole store of a format, so
 * the two cannot drift apart. The list is parsed from the full script on first use and then kept,
 * its names pointing into the script. The parser goes by lines and knows no SQL, so the way the
 * scripts are laid out is part of their meaning.
 */
#include "suite/kev55/store/schema.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace kev55::schema {
namespace {

// The tables as format 1 made them.
constexpr char kFirstTables[] = R"sql(
CREATE TABLE companies (
  code         TEXT PRIMARY KEY NOT NULL,
  name         TEXT NOT NULL,
  nit          TEXT NOT NULL,
  data_path    TEXT NOT NULL DEFAULT '',
  library_path TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE users (
  name          TEXT PRIMARY KEY NOT NULL,
  password_hash TEXT NOT NULL,
  user_group    TEXT NOT NULL,
  timer         INTEGER NOT NULL DEFAULT 0 CHECK (timer >= 0),
  title_style   TEXT NOT NULL DEFAULT '',
  wallpaper     INTEGER NOT NULL DEFAULT 1 CHECK (wallpaper BETWEEN 0 AND 255),
  hide_tree     TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE user_companies (
  user_name TEXT NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  company   TEXT NOT NULL REFERENCES companies (code) ON DELETE CASCADE,
  PRIMARY KEY (user_name, company)
) STRICT;

CREATE TABLE applications (
  code    TEXT PRIMARY KEY NOT NULL,
  version TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE grants (
  user_name     TEXT NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  can_add       INTEGER NOT NULL CHECK (can_add BETWEEN 0 AND 255),
  can_change    INTEGER NOT NULL CHECK (can_change BETWEEN 0 AND 255),
  can_delete    INTEGER NOT NULL CHECK (can_delete BETWEEN 0 AND 255),
  view_only     INTEGER NOT NULL CHECK (view_only BETWEEN 0 AND 255),
  PRIMARY KEY (user_name, application, procedure_key)
) STRICT;

CREATE TABLE procedure_rules (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  flag          TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key)
) STRICT;

CREATE TABLE control_rules (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  control       TEXT NOT NULL,
  user_group    TEXT NOT NULL,
  restriction   TEXT NOT NULL,
  visibility    TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key, control, user_group)
) STRICT;
)sql";

// What format 2 added: the catalogue of procedures.
constexpr char kProcedureCatalogue[] = R"sql(
CREATE TABLE procedures (
  application   TEXT NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key TEXT NOT NULL,
  procedure     TEXT NOT NULL,
  converted     TEXT NOT NULL,
  program       TEXT NOT NULL,
  PRIMARY KEY (application, procedure_key)
) STRICT;
)sql";

// What format 3 added: the audit trail, the refused logins that the throttle counts, and the
// store's policy settings.
constexpr char kTrail[] = R"sql(
CREATE TABLE audit (
  id          INTEGER PRIMARY KEY,
  at          TEXT NOT NULL,
  event       TEXT NOT NULL,
  user_name   TEXT NOT NULL,
  company     TEXT NOT NULL,
  application TEXT NOT NULL,
  host        TEXT NOT NULL,
  account     TEXT NOT NULL,
  detail      TEXT NOT NULL
) STRICT;

CREATE TABLE refused_logins (
  user_name TEXT NOT NULL,
  at        INTEGER NOT NULL
) STRICT;

CREATE TABLE policy (
  name  TEXT PRIMARY KEY NOT NULL,
  value INTEGER NOT NULL
) STRICT;
)sql";

// What format 4 added: each user's login keys (store/login_proof.h), in place of the password
// hash, which the upgrade converts and empties.
constexpr char kLoginKeys[] = R"sql(
CREATE TABLE login_keys (
  user_name  TEXT PRIMARY KEY NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  salt       BLOB NOT NULL,
  passes     INTEGER NOT NULL,
  memory_kib INTEGER NOT NULL,
  stored_key BLOB NOT NULL,
  server_key BLOB NOT NULL
) STRICT;
)sql";

// Scripts as one, joined when the program is compiled.
template <std::size_t... kSizes>
constexpr auto Joined(const char (&... parts)[kSizes]) {
  // Each size counts its literal's closing zero; all but one of these are dropped. Sizes 4 and 3
  // ("abc" and "de") give 7 - 2 + 1 = 6: five characters and one zero, which the empty braces put
  // there.
  std::array<char, (kSizes + ...) - sizeof...(kSizes) + 1> joined{};
  // Where the next script goes. The fold runs from left to right, so with sizes 4 and 3 it moves
  // from 0 to 3 to 5, each script overwriting nothing of the one before.
  std::size_t at = 0;
  ((std::copy_n(parts, kSizes - 1, joined.begin() + at), at += kSizes - 1), ...);
  return joined;
}

// These arrays last as long as the program, which the views handed out below depend on.
constexpr auto kFormat2Tables = Joined(kFirstTables, kProcedureCatalogue);
constexpr auto kFormat3Tables = Joined(kFirstTables, kProcedureCatalogue, kTrail);
constexpr auto kAllTables = Joined(kFirstTables, kProcedureCatalogue, kTrail, kLoginKeys);

template <std::size_t kSize>
constexpr std::string_view ViewOf(const std::array<char, kSize>& script) {
  // The closing zero stays out of the view, so that it does not become part of the SQL text.
  return {script.data(), kSize - 1};
}

// A later format adds its step here and its tables to kAllTables.
static_assert(kVersion == 4);
// In the order of the formats, since an upgrade walks the steps after the store's own: a store of
// format 2 takes the last two. Only the fourth converts password hashes, as it makes the table
// that the keys go into.
constexpr FormatStep kSteps[] = {
    {1, kFirstTables, false},
    {2, kProcedureCatalogue, false},
    {3, kTrail, false},
    {4, kLoginKeys, true},
};
// The script of format n stands at index n - 1, each one whole and not just what the format added.
constexpr std::string_view kTablesByFormat[] = {kFirstTables, ViewOf(kFormat2Tables),
                                                ViewOf(kFormat3Tables), ViewOf(kAllTables)};
// Raising kVersion without a new row in both tables stops the build; TablesOfFormat relies on this
// to stay inside its array.
static_assert(std::size(kSteps) == kVersion && std::size(kTablesByFormat) == kVersion);

// The word must match exactly, so in a script a blank has to follow the type: "INTEGER," with its
// comma would count as text, as does every type not named here.
ColumnKind KindOf(std::string_view type) {
  if (type == "INTEGER") return ColumnKind::Number;
  if (type == "BLOB") return ColumnKind::Bytes;
  return ColumnKind::Text;
}

// The columns and tables of one script as this file writes it: a table begins with "CREATE TABLE
// <name> (", each column line with its name and its type, and a line of its own begins a table's
// key or ends the table.
struct ScriptLayout {
  std::vector<Column> columns;
  std::vector<std::string_view> tables;
};

// Without a blank, find gives npos and the minimum makes the whole text the word; an empty text
// gives an empty word.
std::string_view FirstWord(std::string_view text) {
  return text.substr(0, std::min(text.find(' '), text.size()));
}

ScriptLayout LayoutOf(std::string_view script) {
  constexpr std::string_view kTableStart = "CREATE TABLE ";
  ScriptLayout layout;
  // The table whose lines are being read; empty between tables, where lines are skipped.
  std::string_view table;
  while (!script.empty()) {
    const std::size_t end = std::min(script.find('\n'), script.size());
    std::string_view line = script.substr(0, end);
    // The minimum matters for a last line without a line break, where end + 1 would go past the
    // script's end.
    script.remove_prefix(std::min(end + 1, script.size()));
    if (line.starts_with(kTableStart)) {
      table = FirstWord(line.substr(kTableStart.size()));
      layout.tables.push_back(table);
      continue;
    }
    // A line of blanks only becomes empty here and is skipped below.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    // Only a key at the start of the line is a table's own, as in "PRIMARY KEY (user_name,
    // company)"; a column's key comes after its name and type, so that line goes on to be read as
    // a column.
    if (table.empty() || line.empty() || line.starts_with("PRIMARY KEY") || line.starts_with(")")) {
      if (line.starts_with(")")) table = {};
      continue;
    }
    // For "timer INTEGER NOT NULL DEFAULT 0" the name is "timer", and the first word after the
    // blanks that follow it, "INTEGER", gives the kind Number.
    const std::string_view name = FirstWord(line);
    std::string_view rest = line.substr(name.size());
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    // A primary key counts as required even without NOT NULL, as with the audit table's id.
    const bool required = line.find("NOT NULL") != std::string_view::npos ||
                          line.find("PRIMARY KEY") != std::string_view::npos;
    layout.columns.push_back({table, name, KindOf(FirstWord(rest)), !required});
  }
  return layout;
}

const ScriptLayout& Layout() {
  // Parsed once, at the first call, even when several threads make it together; the spans that
  // Columns and Tables give out stay valid because it is never changed afterwards.
  static const ScriptLayout layout = LayoutOf(ViewOf(kAllTables));
  return layout;
}

}  // namespace

std::span<const Column> Columns() { return Layout().columns; }

std::span<const std::string_view> Tables() { return Layout().tables; }

// Parses anew at each call, unlike Columns, so a caller that needs the list often should keep it.
std::vector<Column> ColumnsOf(std::string_view script) { return LayoutOf(script).columns; }

std::vector<std::string_view> TablesOf(std::string_view script) { return LayoutOf(script).tables; }

std::span<const FormatStep> FormatSteps() { return kSteps; }

std::string_view TablesOfFormat(std::int32_t format) {
  // A format out of range gets the nearest one: 0 reads as 1 and 9 as 4, so the index stays from 0
  // to 3.
  return kTablesByFormat[std::clamp(format, 1, kVersion) - 1];
}

const std::string_view kCreateTables = ViewOf(kAllTables);

}  // namespace kev55::schema
