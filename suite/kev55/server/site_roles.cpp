/*
 * Builds, as text, the SQL that makes the store's roles and shares out its rights; running it is
 * left to the caller. The table and function statements come from loops over
 * server_schema::Tables() and site_functions::Functions(), so an entry added to either list is
 * covered here too. Schema, table and function names go through Quoted, while role names, argument
 * types and the sequence are written as given. The roles must exist before the output of Grants or
 * Ownership runs, since both name them.
 */
#include "suite/kev55/server/site_roles.h"

#include <algorithm>
#include <iterator>

#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/site_functions.h"
#include "suite/kev55/server/site_tables.h"

namespace kev55::site_roles {
namespace {

using site_functions::Quoted;

constexpr std::string_view kTrail = "audit";

std::string Table(std::string_view schema, std::string_view table) {
  return Quoted(schema) + "." + Quoted(table);
}

// The argument types are part of a function's identity in PostgreSQL, and they stay outside the
// quotes because they are a list of types, not one identifier.
std::string Function(std::string_view schema, const site_functions::Function& function) {
  return Quoted(schema) + "." + Quoted(function.name) + "(" + std::string(function.arguments) + ")";
}

bool OwnerOnly(std::string_view table) {
  return std::find(std::begin(site_tables::kOwnerOnly), std::end(site_tables::kOwnerOnly), table) !=
         std::end(site_tables::kOwnerOnly);
}

// The administrators' rights on one table: none on those only the functions use, only reading
// and appending on the trail, every one on the others.
std::string_view AdministratorsRights(std::string_view table) {
  // An empty result tells Grants to write no statement. A table that is neither in kOwnerOnly nor
  // the trail gets full rights, so a new private table must be added to kOwnerOnly.
  if (OwnerOnly(table)) return {};
  if (table == kTrail) return "SELECT, INSERT";
  return "SELECT, INSERT, UPDATE, DELETE";
}

}  // namespace

std::string CreateRoles() {
  std::string statements;
  for (std::string_view role : {kOwner, kMenu, kAdmin}) {
    statements += "CREATE ROLE " + std::string(role) + " NOLOGIN;\n";
  }
  return statements;
}

// PostgreSQL lets PUBLIC execute a new function by default, so without these statements every role
// with USAGE on the schema could call the administrators' functions.
std::string Revocations(std::string_view store_schema) {
  std::string statements;
  for (std::string_view table : server_schema::Tables()) {
    statements += "REVOKE ALL ON TABLE " + Table(store_schema, table) + " FROM PUBLIC;\n";
  }
  for (const site_functions::Function& function : site_functions::Functions()) {
    statements += "REVOKE ALL ON FUNCTION " + Function(store_schema, function) + " FROM PUBLIC;\n";
  }
  return statements;
}

std::string Grants(std::string_view role, std::string_view store_schema,
                   std::string_view trail_sequence) {
  const std::string to = " TO " + std::string(role) + ";\n";
  std::string statements = "GRANT USAGE ON SCHEMA " + Quoted(store_schema) + to;
  // Any role but kMenu is matched with the administrators' functions. Role::None equals neither
  // value, so those functions are granted to nobody.
  const site_functions::Role calls =
      role == kMenu ? site_functions::Role::Menu : site_functions::Role::Admin;
  if (role == kAdmin) {
    for (std::string_view table : server_schema::Tables()) {
      if (const std::string_view rights = AdministratorsRights(table); !rights.empty()) {
        statements +=
            "GRANT " + std::string(rights) + " ON TABLE " + Table(store_schema, table) + to;
      }
    }
    // The sequence's name arrives already quoted where it needs to be, so passing it through
    // Quoted would name another object.
    statements += "GRANT USAGE ON SEQUENCE " + std::string(trail_sequence) + to;
  }
  for (const site_functions::Function& function : site_functions::Functions()) {
    if (function.role == calls) {
      statements += "GRANT EXECUTE ON FUNCTION " + Function(store_schema, function) + to;
    }
  }
  return statements;
}

// The trail's sequence needs no statement of its own: PostgreSQL changes the owner of a sequence
// tied to a column along with its table.
std::string Ownership(std::string_view store_schema) {
  const std::string to = " OWNER TO " + std::string(kOwner) + ";\n";
  std::string statements = "ALTER SCHEMA " + Quoted(store_schema) + to;
  for (std::string_view table : server_schema::Tables()) {
    statements += "ALTER TABLE " + Table(store_schema, table) + to;
  }
  for (const site_functions::Function& function : site_functions::Functions()) {
    statements += "ALTER FUNCTION " + Function(store_schema, function) + to;
  }
  return statements;
}

}  // namespace kev55::site_roles
