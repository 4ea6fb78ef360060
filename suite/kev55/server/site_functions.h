#pragma once

#include <span>
#include <string>
#include <string_view>

// The store's application tier on a server, from format 4 on: the functions through which the
// workstations' role (tobri_menu) logs in and looks up, and the administrators' role (tobri_admin)
// prunes the trail, with no right on any table of their own (server/site_roles.h). Each is
// SECURITY DEFINER with the search path fixed to pg_catalog, pg_temp and every object of the store
// and of pgcrypto written with its schema, so that no caller's schema, function or operator takes
// part in it. The contract they keep, to the byte, is docs/site-store.md's:
//
//   begin_login(user, company, application, user_group, host)
//       -> (salt, passes, memory_kib, server_nonce, wait_seconds)
//   finish_login(server_nonce, client_nonce, proof)
//       -> (accepted, server_signature, ticket, company_name, nit, data_path, library_path,
//           timer, title_style, wallpaper, version, hide_tree)
//   grant_of, user_grants, rules_flag, rules_flags, control_rule, control_rules,
//   renew_login_keys: each takes the ticket first and answers only for its user
//   definition_groups, procedure_grants, procedure_control_rules, save_definition,
//   register_procedure: the security definition's, for a ticket whose user holds KEV045
//   prune_audit(before) -> the entries removed
//
// The trail's trigger (audit_kept, keep_audit) refuses every change and removal of the trail, to
// its owner too, but inside prune_audit. The script also makes the store's secret.

namespace kev55::site_functions {

// The schemas the script names: the store's and pgcrypto's, as the server has them (unquoted).
struct SiteNames {
  std::string store;
  std::string crypto;
};

// Who may call a function: the workstations, the administrators, or only the store's own
// functions.
enum class Role { Menu, Admin, None };

struct Function {
  std::string_view name;
  std::string_view arguments;  // the argument types, as GRANT and DROP name the function
  Role role;
};

// The functions, the trigger and the secret of format 4, in one script, for the transaction that
// makes the store or upgrades it to format 4; the site's tables (server/site_tables.h) must be
// there already.
std::string Script(const SiteNames& names);

// Every function the script makes.
std::span<const Function> Functions();

// The name as an SQL identifier: in double quotes, each double quote in it doubled.
std::string Quoted(std::string_view name);

}  // namespace kev55::site_functions
