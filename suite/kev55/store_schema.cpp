/*
 * Holds the SQL that creates the store's tables and brings older stores up to the current format.
 * Each format's additions are one script, and the full, the older and the upgrade scripts are all
 * joined from these same pieces, so a new store and an upgraded one end up with the same tables. A
 * change to a piece would therefore break that match for stores already made; new tables belong in
 * a further format. The joining happens at compile time, and the exported views point into the
 * resulting static arrays.
 */
#include "suite/kev55/store_schema.h"

#include <algorithm>
#include <array>
#include <cstddef>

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

// Scripts as one, joined when the program is compiled.
template <std::size_t... kSizes>
constexpr auto Joined(const char (&... parts)[kSizes]) {
  // Each size counts its literal's terminator, so one is taken off per part and a single one added
  // back: "abc" and "de" have sizes 4 and 3, and 4 + 3 - 2 + 1 gives 6, five characters and the
  // end.
  std::array<char, (kSizes + ...) - sizeof...(kSizes) + 1> joined{};
  std::size_t at = 0;
  ((std::copy_n(parts, kSizes - 1, joined.begin() + at), at += kSizes - 1), ...);
  // The last element is never copied over and keeps its initial zero, so the text is terminated.
  return joined;
}

// Carries no version mark, unlike the upgrade scripts; the tables come in the order of the
// formats, as references need applications and users to be there.
constexpr auto kAllTables = Joined(kFirstTables, kProcedureCatalogue, kTrail);
constexpr auto kFormat2Tables = Joined(kFirstTables, kProcedureCatalogue);

// A later format needs an upgrade of its own, run after these.
static_assert(kVersion == 3);
// The mark follows the tables in the same script. SQLite rolls user_version back with the
// transaction, so a failed upgrade leaves the store at format 1.
constexpr auto kFormat1To2 = Joined(kProcedureCatalogue, "PRAGMA user_version = 2;\n");
constexpr auto kFormat2To3 = Joined(kTrail, "PRAGMA user_version = 3;\n");

}  // namespace

// The views leave out the terminator: without the - 1, a zero byte would count as part of the SQL.
const std::string_view kCreateTables(kAllTables.data(), kAllTables.size() - 1);
const std::string_view kTablesOfFormat1(kFirstTables, sizeof kFirstTables - 1);
const std::string_view kTablesOfFormat2(kFormat2Tables.data(), kFormat2Tables.size() - 1);
// Moves a store by one format only; one of format 1 needs this script and then the next.
const std::string_view kUpgradeFrom1(kFormat1To2.data(), kFormat1To2.size() - 1);
const std::string_view kUpgradeFrom2(kFormat2To3.data(), kFormat2To3.size() - 1);

}  // namespace kev55::schema
