/*
 * Holds the PostgreSQL form of the store twice: as the script that makes its tables, and as lists
 * of the tables and columns the script leaves behind. Callers get views over constants that live
 * as long as the program, so they free nothing. Neither form is derived from the other, so a
 * column added, renamed or retyped has to change in both.
 */
#include "suite/kev55/server_schema.h"

#include <array>

#include "suite/kev55/store_schema.h"

namespace kev55::server_schema {
namespace {

// The script is one literal and cannot take these constants, so the build stops here when either
// changes: 0x54425253 is 1413632595 in decimal, the number the INSERT writes beside version 2.
static_assert(schema::kVersion == 2 && schema::kApplicationId == 0x54425253,
              "the mark below is this format's");

// A table comes after those it references, since REFERENCES needs its target to exist: users and
// companies before user_companies, applications before grants. Deleting a user takes its grants
// and allowed companies along. The primary keys hold procedure_key and not procedure, so two
// spellings that share a key are a duplicate. user_group references nothing, so a rule may name a
// group that no user has.
constexpr char kScript[] = R"sql(
CREATE TABLE store_format (
  application_id bigint NOT NULL,
  version        bigint NOT NULL
);
INSERT INTO store_format (application_id, version) VALUES (1413632595, 2);

CREATE TABLE companies (
  code         text COLLATE "C" PRIMARY KEY NOT NULL,
  name         text COLLATE "C" NOT NULL,
  nit          text COLLATE "C" NOT NULL,
  data_path    text COLLATE "C" NOT NULL DEFAULT '',
  library_path text COLLATE "C" NOT NULL DEFAULT ''
);

CREATE TABLE users (
  name          text COLLATE "C" PRIMARY KEY NOT NULL,
  password_hash text COLLATE "C" NOT NULL,
  user_group    text COLLATE "C" NOT NULL,
  timer         bigint NOT NULL DEFAULT 0 CHECK (timer >= 0),
  title_style   text COLLATE "C" NOT NULL DEFAULT '',
  wallpaper     bigint NOT NULL DEFAULT 1 CHECK (wallpaper BETWEEN 0 AND 255),
  hide_tree     text COLLATE "C" NOT NULL DEFAULT ''
);

CREATE TABLE user_companies (
  user_name text COLLATE "C" NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  company   text COLLATE "C" NOT NULL REFERENCES companies (code) ON DELETE CASCADE,
  PRIMARY KEY (user_name, company)
);

CREATE TABLE applications (
  code    text COLLATE "C" PRIMARY KEY NOT NULL,
  version text COLLATE "C" NOT NULL DEFAULT ''
);

CREATE TABLE grants (
  user_name     text COLLATE "C" NOT NULL REFERENCES users (name) ON DELETE CASCADE,
  application   text COLLATE "C" NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key text COLLATE "C" NOT NULL,
  procedure     text COLLATE "C" NOT NULL,
  can_add       bigint NOT NULL CHECK (can_add BETWEEN 0 AND 255),
  can_change    bigint NOT NULL CHECK (can_change BETWEEN 0 AND 255),
  can_delete    bigint NOT NULL CHECK (can_delete BETWEEN 0 AND 255),
  view_only     bigint NOT NULL CHECK (view_only BETWEEN 0 AND 255),
  PRIMARY KEY (user_name, application, procedure_key)
);

CREATE TABLE procedure_rules (
  application   text COLLATE "C" NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key text COLLATE "C" NOT NULL,
  procedure     text COLLATE "C" NOT NULL,
  flag          text COLLATE "C" NOT NULL,
  PRIMARY KEY (application, procedure_key)
);

CREATE TABLE control_rules (
  application   text COLLATE "C" NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key text COLLATE "C" NOT NULL,
  procedure     text COLLATE "C" NOT NULL,
  control       text COLLATE "C" NOT NULL,
  user_group    text COLLATE "C" NOT NULL,
  restriction   text COLLATE "C" NOT NULL,
  visibility    text COLLATE "C" NOT NULL,
  PRIMARY KEY (application, procedure_key, control, user_group)
);

CREATE TABLE procedures (
  application   text COLLATE "C" NOT NULL REFERENCES applications (code) ON DELETE CASCADE,
  procedure_key text COLLATE "C" NOT NULL,
  procedure     text COLLATE "C" NOT NULL,
  converted     text COLLATE "C" NOT NULL,
  program       text COLLATE "C" NOT NULL,
  PRIMARY KEY (application, procedure_key)
);
)sql";

// Spelled as information_schema.columns reports them, which is also how the script writes its two
// column types.
constexpr std::string_view kText = "text";
constexpr std::string_view kNumber = "bigint";

// Tables stand in byte order, where '_' precedes 's': procedure_rules comes before procedures, and
// user_companies before users. Within a table the order is that of its CREATE TABLE. The last
// value is false throughout because each column is NOT NULL; defaults, checks and collations have
// no place in a Column.
constexpr std::array kColumns = {
    Column{"applications", "code", kText, false},
    Column{"applications", "version", kText, false},
    Column{"companies", "code", kText, false},
    Column{"companies", "name", kText, false},
    Column{"companies", "nit", kText, false},
    Column{"companies", "data_path", kText, false},
    Column{"companies", "library_path", kText, false},
    Column{"control_rules", "application", kText, false},
    Column{"control_rules", "procedure_key", kText, false},
    Column{"control_rules", "procedure", kText, false},
    Column{"control_rules", "control", kText, false},
    Column{"control_rules", "user_group", kText, false},
    Column{"control_rules", "restriction", kText, false},
    Column{"control_rules", "visibility", kText, false},
    Column{"grants", "user_name", kText, false},
    Column{"grants", "application", kText, false},
    Column{"grants", "procedure_key", kText, false},
    Column{"grants", "procedure", kText, false},
    Column{"grants", "can_add", kNumber, false},
    Column{"grants", "can_change", kNumber, false},
    Column{"grants", "can_delete", kNumber, false},
    Column{"grants", "view_only", kNumber, false},
    Column{"procedure_rules", "application", kText, false},
    Column{"procedure_rules", "procedure_key", kText, false},
    Column{"procedure_rules", "procedure", kText, false},
    Column{"procedure_rules", "flag", kText, false},
    Column{"procedures", "application", kText, false},
    Column{"procedures", "procedure_key", kText, false},
    Column{"procedures", "procedure", kText, false},
    Column{"procedures", "converted", kText, false},
    Column{"procedures", "program", kText, false},
    Column{"store_format", "application_id", kNumber, false},
    Column{"store_format", "version", kNumber, false},
    Column{"user_companies", "user_name", kText, false},
    Column{"user_companies", "company", kText, false},
    Column{"users", "name", kText, false},
    Column{"users", "password_hash", kText, false},
    Column{"users", "user_group", kText, false},
    Column{"users", "timer", kNumber, false},
    Column{"users", "title_style", kText, false},
    Column{"users", "wallpaper", kNumber, false},
    Column{"users", "hide_tree", kText, false},
};

// In the same byte order as the columns. The size is written out: a tenth name would not compile,
// while removing one without lowering the 9 would leave an empty name at the end.
constexpr std::array<std::string_view, 9> kTables = {
    "applications", "companies", "control_rules", "grants", "procedure_rules",
    "procedures",   "store_format", "user_companies", "users"};

}  // namespace

// sizeof counts the literal's closing zero, so one is taken off to keep that byte out of the SQL.
const std::string_view kCreateTables(kScript, sizeof kScript - 1);

std::span<const Column> Columns() { return kColumns; }

std::span<const std::string_view> Tables() { return kTables; }

}  // namespace kev55::server_schema
