/*
 * Prepares the statements with which the store works on its tables directly, so that later calls
 * have no SQL to parse. Values come in through numbered parameters. Rows about procedures are
 * matched by procedure_key, while the procedure column beside it is data that the upserts refresh.
 */
#include "suite/kev55/store/statements.h"
#include "suite/kev55/engine/connection.h"

#include "suite/kev55/store/lookup_steps.h"

namespace kev55 {

// Works on a local set and hands it to statements_ only when every entry is prepared. After a
// failure statements_ is what it was before, and the local set is freed.
EngineStatus SecurityStore::PrepareAll() {
  auto statements = std::make_unique<Statements>();
  // The login's LEFT JOINs keep the user's row when the company or the keys are missing, with
  // nulls in those columns; only an unknown user gives no row. renew_keys also compares the stored
  // key with ?7, so keys replaced in the meantime are not overwritten. With one cutoff,
  // recent_refusals and forget_old_refusals split the refusals without overlap: at cutoff 100, one
  // at 100 is deleted and one at 101 counted.
  const struct {
    Statement* statement;
    std::string_view sql;
  } table[] = {
      {&statements->login,
       "SELECT u.user_group, u.timer, u.title_style, u.wallpaper, u.hide_tree,"
       " c.name, c.nit, c.data_path, c.library_path,"
       " (SELECT a.version FROM applications AS a WHERE a.code = ?3),"
       " k.salt, k.passes, k.memory_kib, k.stored_key, k.server_key"
       " FROM users AS u"
       " LEFT JOIN user_companies AS uc ON uc.user_name = u.name AND uc.company = ?2"
       " LEFT JOIN companies AS c ON c.code = uc.company"
       " LEFT JOIN login_keys AS k ON k.user_name = u.name"
       " WHERE u.name = ?1"},
      {&statements->renew_keys,
       "UPDATE login_keys SET salt = ?1, passes = ?2, memory_kib = ?3, stored_key = ?4,"
       " server_key = ?5 WHERE user_name = ?6 AND stored_key = ?7"},
      {&statements->grant, kGrantLookup},
      {&statements->rules_flag, kRulesFlagLookup},
      {&statements->control_rule, kControlRuleLookup},
      {&statements->application_exists, "SELECT 1 FROM applications WHERE code = ?1"},
      {&statements->set_control_rule,
       "INSERT INTO control_rules"
       " (application, procedure_key, procedure, control, user_group, restriction, visibility)"
       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
       " ON CONFLICT (application, procedure_key, control, user_group) DO UPDATE SET"
       " procedure = excluded.procedure, restriction = excluded.restriction,"
       " visibility = excluded.visibility"},
      {&statements->procedure_registered,
       "SELECT 1 FROM procedures WHERE application = ?1 AND procedure_key = ?2"},
      {&statements->register_procedure,
       "INSERT INTO procedures (application, procedure_key, procedure, converted, program)"
       " VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO NOTHING"},
      {&statements->groups,
       "SELECT user_group FROM users UNION SELECT user_group FROM control_rules ORDER BY 1"},
      {&statements->grants_of,
       "SELECT user_name, application, procedure, can_add, can_change, can_delete, view_only"
       " FROM grants WHERE application = ?1 AND procedure_key = ?2 ORDER BY user_name"},
      {&statements->control_rules_of,
       "SELECT application, procedure, control, user_group, restriction, visibility"
       " FROM control_rules WHERE application = ?1 AND procedure_key = ?2"
       " ORDER BY user_group, control"},
      {&statements->set_rules_flag,
       "INSERT INTO procedure_rules (application, procedure_key, procedure, flag)"
       " VALUES (?1, ?2, ?3, ?4)"
       " ON CONFLICT (application, procedure_key) DO UPDATE SET"
       " procedure = excluded.procedure, flag = excluded.flag"},
      {&statements->remove_control_rule,
       "DELETE FROM control_rules"
       " WHERE application = ?1 AND procedure_key = ?2 AND control = ?3 AND user_group = ?4"},
      {&statements->policy, "SELECT name, value FROM policy"},
      {&statements->recent_refusals,
       "SELECT count(*) FROM refused_logins WHERE user_name = ?1 AND at > ?2"},
      {&statements->refuse_login, "INSERT INTO refused_logins (user_name, at) VALUES (?1, ?2)"},
      {&statements->forget_old_refusals,
       "DELETE FROM refused_logins WHERE user_name = ?1 AND at <= ?2"},
      {&statements->clear_refusals, "DELETE FROM refused_logins WHERE user_name = ?1"},
      {&statements->audit,
       "INSERT INTO audit (at, event, user_name, company, application, host, account, detail)"
       " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"},
      {&statements->begin, db_->BeginWrite()},
      {&statements->commit, "COMMIT"},
      {&statements->rollback, "ROLLBACK"},
  };
  // The order of the entries does not matter, as each carries the address of its own member. Those
  // addresses stay valid because the set lives on the heap and only its owner changes below.
  for (const auto& entry : table) {
    Prepared prepared = db_->Prepare(entry.sql);
    // The first failure ends the loop, and its outcome is what the caller sees.
    if (!prepared.Ok()) return prepared.Outcome();
    *entry.statement = std::move(prepared).Value();
  }
  statements_ = std::move(statements);
  return EngineStatus::Done();
}

}  // namespace kev55
