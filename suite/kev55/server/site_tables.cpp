/*
 * Holds the SQL script that creates the tables kept only by a store on a server.
 */
#include "suite/kev55/server/site_tables.h"

namespace kev55::site_tables {
namespace {

constexpr char kTables[] = R"sql(
CREATE TABLE store_secret (
  secret BLOB NOT NULL
) STRICT;

CREATE TABLE login_attempts (
  server_nonce BLOB PRIMARY KEY NOT NULL,
  user_name    TEXT NOT NULL,
  company      TEXT NOT NULL,
  application  TEXT NOT NULL,
  user_group   TEXT NOT NULL,
  host         TEXT NOT NULL,
  began        INTEGER NOT NULL,
  not_before   INTEGER NOT NULL
) STRICT;

CREATE TABLE tickets (
  ticket_hash BLOB PRIMARY KEY NOT NULL,
  user_name   TEXT NOT NULL,
  company     TEXT NOT NULL,
  application TEXT NOT NULL,
  expires     INTEGER NOT NULL
) STRICT;
)sql";

}  // namespace

// The length leaves out the literal's closing null, which would otherwise become part of the
// script's text.
const std::string_view kCreateTables(kTables, sizeof kTables - 1);

}  // namespace kev55::site_tables
