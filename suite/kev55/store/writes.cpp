/*
 * Writes companies, users, applications, grants and control rules into the store. Names are first
 * brought to their stored form and plain mistakes refused, then the work runs as the body of
 * InTransaction, which holds the store's lock and rolls back when the body returns a failure. Run
 * and Exists take no lock themselves and are called from inside such a body. They prepare their
 * SQL on each call, while SetControlRules works with statements kept in statements_.
 */
#include <functional>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/control_rules.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/transaction.h"

namespace kev55 {

// Joins the step that failed and the engine's own words, as in "could not add the user: <error>",
// and turns the engine's kind of failure into the store's fault.
Status SecurityStore::Fail(std::string_view doing, const EngineStatus& why) {
  return Status::Failed(std::string(doing) + ": " + why.Error(), FaultOf(why.GetKind()));
}

// Statements that only the administrator's writes use are prepared when they run, on the caller's
// own (full) stack.
Status SecurityStore::Run(std::string_view sql, std::string_view doing,
                          const std::function<void(StatementUse&)>& bind,
                          std::string_view on_duplicate) {
  Prepared statement = db_->Prepare(sql);
  if (!statement.Ok()) return Fail(doing, statement.Outcome());
  StatementUse use(statement.Value().get());
  // The callback must bind in the order ?1, ?2 and so on, since Bind takes no index. It runs
  // before this call returns, so it may capture the caller's locals by reference.
  bind(use);
  const StepResult result = use.Step();
  if (result == StepResult::Done) return Status::Done();
  // A duplicate becomes the caller's own sentence if it gave one; other failures keep the engine's
  // text and fault.
  if (use.Failure().GetKind() == EngineFault::Duplicate && !on_duplicate.empty())
    return Status::Failed(std::string(on_duplicate));
  return Fail(doing, use.Failure());
}

// Only a row counts as present: a statement that cannot be prepared or stepped gives false too, so
// the callers here refuse their write instead of going on.
bool SecurityStore::Exists(std::string_view sql, std::string_view key) const {
  Prepared statement = db_->Prepare(sql);
  if (!statement.Ok()) return false;
  StatementUse use(statement.Value().get());
  return use.Bind(key).Step() == StepResult::Row;
}

Status SecurityStore::AddCompany(const Company& company) {
  const std::string code = PlainName(company.code);
  // Tested after PlainName, so that a code it reduces to nothing is refused as well, before a
  // transaction starts.
  if (code.empty()) return Status::Failed("a company code may not be empty");
  return InTransaction([&] {
    return Run(
        "INSERT INTO companies (code, name, nit, data_path, library_path)"
        " VALUES (?1, ?2, ?3, ?4, ?5)",
        "could not add the company",
        [&](StatementUse& use) {
          use.Bind(code)
              .Bind(company.name)
              .Bind(company.nit)
              .Bind(company.data_path)
              .Bind(company.library_path);
        },
        "the company exists already");
  });
}

Status SecurityStore::AddUser(const NewUser& user, std::string_view password, HashCost cost) {
  const std::string name = PlainName(user.name);
  const std::string group = PlainName(user.group);
  if (name.empty()) return Status::Failed("a user name may not be empty");
  if (group.empty()) return Status::Failed("a user's group may not be empty");
  if (password.empty()) return Status::Failed("a password may not be empty");
  if (user.timer < 0) return Status::Failed("the timer period may not be negative");
  // The keys are made before the transaction, so that the store's lock is not held while the
  // password is hashed.
  std::optional<LoginKeys> keys = MakeLoginKeys(password, cost);
  if (!keys) return Status::Failed("the password could not be hashed (out of memory)");
  // The user and the login keys are saved together: when the second insert fails, the first is
  // rolled back and no user is left without keys.
  Status status = InTransaction([&] {
    // password_hash is a literal in the SQL, so seven columns take only six parameters and the
    // group is ?2, not ?3.
    Status added = Run(
        "INSERT INTO users (name, password_hash, user_group, timer, title_style, wallpaper,"
        " hide_tree) VALUES (?1, '', ?2, ?3, ?4, ?5, ?6)",
        "could not add the user",
        [&](StatementUse& use) {
          use.Bind(name)
              .Bind(group)
              .Bind(static_cast<long long>(user.timer))
              .Bind(user.title_style)
              .Bind(static_cast<long long>(user.wallpaper))
              .Bind(user.hide_tree);
        },
        "the user exists already");
    if (!added.Ok()) return added;
    return Run(
        "INSERT INTO login_keys (user_name, salt, passes, memory_kib, stored_key, server_key)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        "could not add the user's login keys", [&](StatementUse& use) {
          use.Bind(name)
              .BindBytes(keys->salt)
              .Bind(static_cast<long long>(keys->parameters.passes))
              .Bind(static_cast<long long>(keys->parameters.memory_kib))
              .BindBytes(BytesOf(keys->stored_key))
              .BindBytes(BytesOf(keys->server_key));
        });
  });
  // The keys are wiped whether or not the user was saved, but only after the transaction, whose
  // body reads them by reference.
  Wipe(*keys);
  return status;
}

Status SecurityStore::AllowCompany(std::string_view user, std::string_view company) {
  const std::string name = PlainName(user);
  const std::string code = PlainName(company);
  // Both checks share the insert's transaction, so the user and the company cannot disappear
  // between being found and being linked.
  return InTransaction([&] {
    if (!Exists("SELECT 1 FROM users WHERE name = ?1", name)) return Status::Failed("no such user");
    if (!Exists("SELECT 1 FROM companies WHERE code = ?1", code)) {
      return Status::Failed("no such company");
    }
    // Allowing a company a second time changes nothing and still ends as Done.
    return Run(
        "INSERT INTO user_companies (user_name, company) VALUES (?1, ?2)"
        " ON CONFLICT DO NOTHING",
        "could not allow the company", [&](StatementUse& use) { use.Bind(name).Bind(code); });
  });
}

Status SecurityStore::AddApplication(const Application& application) {
  // SetGrant and SetControlRules look applications up by their folded code, so it must be stored
  // in that form.
  const std::string code = FoldedName(application.code);
  if (code.empty()) return Status::Failed("an application code may not be empty");
  return InTransaction([&] {
    return Run(
        "INSERT INTO applications (code, version) VALUES (?1, ?2)", "could not add the application",
        [&](StatementUse& use) { use.Bind(code).Bind(application.version); },
        "the application exists already");
  });
}

Status SecurityStore::SetGrant(std::string_view user, std::string_view application,
                               std::string_view procedure, Rights rights) {
  const std::string name = PlainName(user);
  const std::string code = FoldedName(application);
  const std::string procedure_name = PlainName(procedure);
  if (procedure_name.empty()) return Status::Failed("a procedure name may not be empty");
  return InTransaction([&] {
    if (!Exists("SELECT 1 FROM users WHERE name = ?1", name)) return Status::Failed("no such user");
    if (!Exists("SELECT 1 FROM applications WHERE code = ?1", code)) {
      return Status::Failed("no such application");
    }
    // A grant is one row for each user, application and folded procedure name. Granting again
    // replaces all four rights rather than adding to them: add alone, followed by view_only alone,
    // leaves only view_only.
    return Run(
        "INSERT INTO grants (user_name, application, procedure_key, procedure, can_add,"
        " can_change, can_delete, view_only) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"
        " ON CONFLICT (user_name, application, procedure_key) DO UPDATE SET"
        " procedure = excluded.procedure, can_add = excluded.can_add,"
        " can_change = excluded.can_change, can_delete = excluded.can_delete,"
        " view_only = excluded.view_only",
        "could not grant the procedure", [&](StatementUse& use) {
          // The folded name is the key and the plain one is kept beside it, so two spellings that
          // fold alike share a row, which shows the spelling given last.
          use.Bind(name)
              .Bind(code)
              .Bind(FoldedName(procedure_name))
              .Bind(procedure_name)
              .Bind(static_cast<long long>(rights.add))
              .Bind(static_cast<long long>(rights.change))
              .Bind(static_cast<long long>(rights.remove))
              .Bind(static_cast<long long>(rights.view_only));
        });
  });
}

Status SecurityStore::SetRulesFlag(std::string_view application, std::string_view procedure,
                                   std::string_view flag) {
  return SaveDefinition(application, procedure, flag, {});
}

Status SecurityStore::SetControlRule(const ControlRuleEntry& rule) {
  // A batch of one, so that a single rule passes the same checks as many.
  return SetControlRules(std::span<const ControlRuleEntry>(&rule, 1));
}

// Runs on the caller's thread with only the statements prepared at open, and keeps its locals
// small: the caller may be a window thread with a small stack.
Status SecurityStore::SetControlRules(std::span<const ControlRuleEntry> rules) {
  return InTransaction([&] {
    // One entry serves all the rules, so each round must set every field again or a value of the
    // rule before would be saved with this one. A refusal at any rule undoes the whole batch: if
    // the third of five fails, the first two are rolled back too. An empty batch ends as Done.
    ControlRuleEntry kept;
    for (const ControlRuleEntry& rule : rules) {
      kept.application = FoldedName(rule.application);
      kept.procedure = PlainName(rule.procedure);
      kept.control = rule.control;
      if (kept.procedure.empty()) return Status::Failed("a procedure name may not be empty");
      // The refusal checks return null when the rule is acceptable, else the sentence to report.
      // They are also handed the fields of kept that KeepRule saves below.
      if (const char* why = TargetRefusal(rule, kept.group)) return Status::Failed(why);
      if (const char* why = CharactersRefusal(rule, kept.restriction, kept.visibility)) {
        return Status::Failed(why);
      }
      {
        // The inner block ends this use of the lookup statement before KeepRule writes the rule.
        StatementUse use(statements_->application_exists.get());
        if (use.Bind(kept.application).Step() != StepResult::Row) {
          return Status::Failed("no such application");
        }
      }
      if (KeepRule(statements_->set_control_rule.get(), kept) != StepResult::Done) {
        return Fail("could not set the control rule", statements_->set_control_rule->Failure());
      }
    }
    return Status::Done();
  });
}

}  // namespace kev55
