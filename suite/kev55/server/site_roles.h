#pragma once

#include <string>
#include <string_view>

// The roles of a site's store on a server (docs/site-store.md), none of which logs in:
//
//   tobri_owner   owns the store's schema, its tables, the trail's sequence and its functions, so
//                 that the functions run as it (SECURITY DEFINER)
//   tobri_menu    the workstations' role, whose members the sites log in as: the schema's USAGE
//                 and EXECUTE on the workstations' functions; no right on any table or sequence
//   tobri_admin   the administrators' role, whose members run tobri-admin: the schema's USAGE,
//                 every right on every table but the trail (SELECT and INSERT only) and the
//                 tables only the functions use (none), USAGE on the trail's sequence, EXECUTE on
//                 prune_audit
//
// The statements are made from the program's own lists of tables and functions, with the schemas
// quoted as the server names them. The trail's sequence is named as pg_get_serial_sequence names
// it.

namespace kev55::site_roles {

inline constexpr std::string_view kOwner = "tobri_owner";
inline constexpr std::string_view kMenu = "tobri_menu";
inline constexpr std::string_view kAdmin = "tobri_admin";

// CREATE ROLE ... NOLOGIN for the three, which a DBA runs once for the cluster.
std::string CreateRoles();

// Every right of PUBLIC on the store's tables and functions taken away: what the store's
// creation always runs, whichever roles there are.
std::string Revocations(std::string_view store_schema);

// The rights of one of the two roles that log in through members (kMenu or kAdmin).
std::string Grants(std::string_view role, std::string_view store_schema,
                   std::string_view trail_sequence);

// The schema and every object of the store handed to kOwner.
std::string Ownership(std::string_view store_schema);

}  // namespace kev55::site_roles
