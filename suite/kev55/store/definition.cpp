/*
 * Registers procedures, saves a procedure's flag together with its control rules, and reads back
 * groups, grants and control rules. Each method has two routes: when site_ is set, the call goes
 * to it under the lock and SiteStatus words its answer; otherwise prepared statements work on the
 * store itself. Local writes check that the application exists, make their change and append a
 * trail entry inside one InTransaction call. Procedure names are folded where they serve as keys,
 * and the plain spelling is stored as well.
 */
#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/control_rules.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/transaction.h"

// What the security library's windows read and write. They run on window threads with small
// stacks, so everything here only binds, steps and resets statements prepared at open, under the
// store's lock, and keeps its locals few and small.

namespace kev55 {
namespace {

// Reads the rows that the statement selects for one procedure of one application.
template <typename Entry, typename Read>
StepResult ReadProcedureRows(PreparedStatement* statement, std::string_view application,
                             std::string_view procedure, std::vector<Entry>& out, Read read) {
  // The caller holds the lock, and the statement must take the application and the procedure as
  // its first two parameters. Only the StepResult goes back: this use has ended by the time a
  // caller wants the reason, so callers ask the prepared statement itself for its Failure.
  StatementUse use(statement);
  use.Bind(FoldedName(application)).Bind(FoldedName(procedure));
  return ReadRows(use, out, read);
}

// A request of a site's workstation as the store's writes and listings answer: the server's
// refusal, with what was being done, as a Fault a person acts on.
Status SiteStatus(std::string_view doing, const EngineStatus& status) {
  if (status.Ok()) return Status::Done();
  return Status::Failed(std::string(doing) + ": " + status.Error(), FaultOf(status.GetKind()));
}

}  // namespace

// Registering the same procedure again answers Done and adds nothing to the trail. Empty names are
// refused before the route is chosen, so both routes refuse them alike.
Status SecurityStore::RegisterProcedure(const ProcedureEntry& entry) {
  const std::string code = FoldedName(entry.application);
  const std::string procedure_name = PlainName(entry.procedure);
  const std::string converted = PlainName(entry.converted);
  const std::string program = PlainName(entry.program);
  if (procedure_name.empty()) return Status::Failed("a procedure name may not be empty");
  if (converted.empty()) return Status::Failed("a converted procedure name may not be empty");
  if (program.empty()) return Status::Failed("a program code may not be empty");
  if (site_) {
    std::lock_guard lock(mutex_);
    return SiteStatus("could not register the procedure", site_->RegisterProcedure(entry));
  }
  // Most calls find the procedure registered: they only read, so a read-only store or another
  // program's write transaction does not hold them up.
  {
    // The block ends the lock and the statement's use before InTransaction is called. Any result
    // but Row, a failed step included, goes on to the transaction.
    std::lock_guard lock(mutex_);
    StatementUse use(statements_->procedure_registered.get());
    if (use.Bind(code).Bind(FoldedName(procedure_name)).Step() == StepResult::Row)
      return Status::Done();
  }
  return InTransaction([&] {
    // Row means that the application is there and Done that the query ended without one; anything
    // else is a failure. The temporary use is gone after this line, so the reason is read from the
    // statement.
    const StepResult known = StatementUse(statements_->application_exists.get()).Bind(code).Step();
    if (known == StepResult::Done) return Status::Failed("no such application");
    if (known != StepResult::Row) {
      return Fail("could not read the store", statements_->application_exists->Failure());
    }
    StatementUse use(statements_->register_procedure.get());
    use.Bind(code)
        .Bind(FoldedName(procedure_name))
        .Bind(procedure_name)
        .Bind(converted)
        .Bind(program);
    if (use.Step() != StepResult::Done) {
      return Fail("could not register the procedure", use.Failure());
    }
    // No changed row means that nothing new was registered, as when another program registers the
    // procedure after the check above, so the trail gets no entry.
    if (db_->ChangedRows() == 0) return Status::Done();
    return Append(TrailEntry(audit_event::kProcedureRegistered,
                             code + " " + procedure_name + " as " + converted + " by " + program));
  });
}

Status SecurityStore::Groups(std::vector<std::string>& out) const {
  std::lock_guard lock(mutex_);
  if (site_) return SiteStatus("could not read the store", site_->Groups(out));
  StatementUse use(statements_->groups.get());
  if (ReadRows(use, out, [](const StatementUse& row) { return row.Text(0); }) != StepResult::Done) {
    return Fail("could not read the store", use.Failure());
  }
  return Status::Done();
}

Status SecurityStore::GrantsOf(std::string_view application, std::string_view procedure,
                               std::vector<GrantEntry>& out) const {
  std::lock_guard lock(mutex_);
  if (site_)
    return SiteStatus("could not read the store", site_->GrantsOf(application, procedure, out));
  if (const StepResult result =
          ReadProcedureRows(statements_->grants_of.get(), application, procedure, out, GrantOf);
      result != StepResult::Done) {
    return ReadFailed(result, statements_->grants_of->Failure());
  }
  return Status::Done();
}

Status SecurityStore::ControlRulesOf(std::string_view application, std::string_view procedure,
                                     std::vector<ControlRuleEntry>& out) const {
  std::lock_guard lock(mutex_);
  if (site_) {
    return SiteStatus("could not read the store",
                      site_->ControlRulesOf(application, procedure, out));
  }
  if (ReadProcedureRows(statements_->control_rules_of.get(), application, procedure, out,
                        ControlRuleOf) != StepResult::Done) {
    return Fail("could not read the store", statements_->control_rules_of->Failure());
  }
  return Status::Done();
}

// A rule with neither restriction nor visibility restricts nothing, so it is removed rather than
// kept: the control then has no rule for the group, as it had before any was set.
Status SecurityStore::SaveDefinition(std::string_view application, std::string_view procedure,
                                     std::string_view flag,
                                     std::span<const ControlRuleEntry> rules) {
  const std::string code = FoldedName(application);
  const std::string procedure_name = PlainName(procedure);
  const std::string procedure_key = FoldedName(procedure_name);
  const std::string flag_text = PlainName(flag);
  if (procedure_name.empty()) return Status::Failed("a procedure name may not be empty");
  // The size counts bytes, so an empty flag is refused, and so is a single letter that takes two
  // bytes in UTF-8.
  if (flag_text.size() != 1) return Status::Failed("a rules flag is one character");
  if (site_) {
    std::lock_guard lock(mutex_);
    return SiteStatus("could not save the definition",
                      site_->SaveDefinition(application, procedure_name, flag_text, rules));
  }
  return InTransaction([&] {
    const StepResult known = StatementUse(statements_->application_exists.get()).Bind(code).Step();
    if (known == StepResult::Done) return Status::Failed("no such application");
    if (known != StepResult::Row) {
      return Fail("could not read the store", statements_->application_exists->Failure());
    }
    // The flag is set even when there are no rules to save. Stored rules that the caller does not
    // name stay as they are.
    if (StatementUse(statements_->set_rules_flag.get())
            .Bind(code)
            .Bind(procedure_key)
            .Bind(procedure_name)
            .Bind(flag_text)
            .Step() != StepResult::Done) {
      return Fail("could not set the rules flag", statements_->set_rules_flag->Failure());
    }
    // One entry serves the whole loop: the code and procedure stay, while each turn sets the
    // control and has TargetRefusal and CharactersRefusal fill in the rest.
    ControlRuleEntry kept{code, procedure_name, {}, {}, {}, {}};
    std::string detail = code + " " + procedure_name + " flag " + flag_text;
    for (const ControlRuleEntry& rule : rules) {
      kept.control = rule.control;
      // A refusal here comes after the flag and any earlier rules were written, so saving all or
      // nothing depends on InTransaction undoing the work when the lambda returns a failed Status.
      if (const char* why = TargetRefusal(rule, kept.group)) return Status::Failed(why);
      const char* refused = CharactersRefusal(rule, kept.restriction, kept.visibility);
      if (kept.restriction.empty() && kept.visibility.empty()) {
        StatementUse use(statements_->remove_control_rule.get());
        if (use.Bind(code).Bind(procedure_key).Bind(kept.control).Bind(kept.group).Step() !=
            StepResult::Done) {
          return Fail("could not remove the control rule", use.Failure());
        }
      } else if (refused != nullptr) {
        return Status::Failed(refused);
      } else if (KeepRule(statements_->set_control_rule.get(), kept) != StepResult::Done) {
        return Fail("could not set the control rule", statements_->set_control_rule->Failure());
      }
      // With control btn, group ops, restriction x and visibility y this adds "; btn ops xy", and
      // with the last two empty "; btn ops removed". A removal is listed even if no such rule was
      // stored, since changed rows are not counted.
      detail += "; " + kept.control + " " + kept.group + " " +
                (kept.restriction.empty() && kept.visibility.empty()
                     ? std::string("removed")
                     : kept.restriction + kept.visibility);
    }
    return Append(TrailEntry(audit_event::kDefinitionSaved, std::move(detail)));
  });
}

}  // namespace kev55
