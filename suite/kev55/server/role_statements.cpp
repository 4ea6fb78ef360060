/*
 * Builds the SQL script that sets up the store's roles, rights and ownership, using the schema and
 * sequence names read from the live server; the script is handed back as text and not run here.
 */
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/server/site_format.h"
#include "suite/kev55/server/site_roles.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {

Status SecurityStore::RoleStatementsOnServer(const std::string& connection_string,
                                             std::string& statements) {
  // Cleared before anything can fail, so a caller never finds an earlier script beside a failure.
  statements.clear();
  auto reached = ReachServer(connection_string);
  // A password in the string, a refused login and an unreachable server all become Fault::Failed;
  // only the text tells them apart.
  if (!reached.Ok()) return Status::Failed(reached.Error(), Fault::Failed);
  ServerConnection connection(std::move(reached).Value(), connection_string, true);
  std::string why;
  const SiteObjects objects = ReadSiteObjects(connection, why);
  // A non-empty reason is the only sign of failure taken from the read, so it is tested before the
  // names go into any SQL.
  if (!why.empty()) return Status::Failed("could not read the session's schema: " + why);
  // The roles come first because PostgreSQL refuses a grant to a role that does not exist.
  statements =
      "-- The roles, once for the cluster; none of them logs in. A site's workstations log in as\n"
      "-- members of tobri_menu, its administrators as members of tobri_admin.\n" +
      site_roles::CreateRoles() +
      "-- No right for PUBLIC on the store; the workstations' and the administrators' rights.\n" +
      site_roles::Revocations(objects.store_schema) +
      site_roles::Grants(site_roles::kMenu, objects.store_schema, objects.trail_sequence) +
      site_roles::Grants(site_roles::kAdmin, objects.store_schema, objects.trail_sequence) +
      "-- The schema and every object of the store handed to its owner, by a session that owns\n"
      "-- them (or a superuser) and is a member of tobri_owner.\n" +
      site_roles::Ownership(objects.store_schema);
  return Status::Done();
}

}  // namespace kev55
