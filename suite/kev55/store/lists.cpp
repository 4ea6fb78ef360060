/*
 * Lists the store's tables as entries and reports the users whose login keys are missing or out of
 * bounds. Each listing hands List its SQL and a small reader that turns one row into an entry;
 * List does the locking, the preparing and the wording of failures. The users and the findings
 * need a further step after the read: joining in the companies, and dropping the users with
 * nothing to report.
 */
#include <algorithm>
#include <map>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/statements.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// Unsound means that a row held an unacceptable value though the statement itself did not fail, so
// the engine's reason is left out.
Status SecurityStore::ReadFailed(StepResult result, const EngineStatus& why) {
  if (result == StepResult::Unsound) {
    return Status::Failed("the store holds a value that the program never writes", Fault::Failed);
  }
  return Fail("could not read the store", why);
}

// Takes the lock itself, so a caller must not hold it already. The reader returns an entry, or an
// optional that is empty when the row's values are out of range.
template <typename Entry, typename Read>
Status SecurityStore::List(std::string_view sql, std::vector<Entry>& out, Read read) const {
  out.clear();
  std::lock_guard lock(mutex_);
  Prepared statement = db_->Prepare(sql);
  if (!statement.Ok()) return Fail("could not read the store", statement.Outcome());
  // The use is declared after the statement and the lock, so it ends first, while the statement
  // still exists and the lock is still held.
  StatementUse use(statement.Value().get());
  if (const StepResult result = ReadRows(use, out, read); result != StepResult::Done) {
    return ReadFailed(result, use.Failure());
  }
  return Status::Done();
}

Status SecurityStore::ListCompanies(std::vector<Company>& out) const {
  // The entry is filled by position, so the selected columns must keep the order of Company's
  // fields.
  return List("SELECT code, name, nit, data_path, library_path FROM companies ORDER BY code", out,
              [](const StatementUse& use) {
                return Company{use.Text(0), use.Text(1), use.Text(2), use.Text(3), use.Text(4)};
              });
}

// The two listings lock separately, so the store may change between them; a company row whose user
// is not in the first listing is skipped. The second query's order leaves each user's companies
// sorted.
Status SecurityStore::ListUsers(std::vector<UserEntry>& out) const {
  Status status = List(
      "SELECT name, user_group, timer, title_style, wallpaper, hide_tree FROM users ORDER BY name",
      out, [](const StatementUse& use) -> std::optional<UserEntry> {
        const std::optional<long> timer = StoredTimer(use, 2);
        const std::optional<std::uint8_t> wallpaper = StoredByte(use, 4);
        if (!timer || !wallpaper) return std::nullopt;
        UserEntry entry;
        entry.user =
            NewUser{use.Text(0), use.Text(1), *timer, use.Text(3), *wallpaper, use.Text(5)};
        return entry;
      });
  if (!status.Ok()) return status;
  std::vector<std::pair<std::string, std::string>> allowed;
  status =
      List("SELECT user_name, company FROM user_companies ORDER BY user_name, company", allowed,
           [](const StatementUse& use) { return std::pair(use.Text(0), use.Text(1)); });
  if (!status.Ok()) {
    // Users without their companies would look like users allowed into none, so a failed second
    // read returns no users at all.
    out.clear();
    return status;
  }
  // The pointers stay valid because out neither grows nor shrinks from here on; only the companies
  // inside its entries do.
  std::map<std::string, UserEntry*> by_name;
  for (UserEntry& entry : out) by_name[entry.user.name] = &entry;
  for (auto& [user, company] : allowed) {
    if (auto found = by_name.find(user); found != by_name.end()) {
      found->second->companies.push_back(std::move(company));
    }
  }
  return status;
}

Status SecurityStore::ListApplications(std::vector<Application>& out) const {
  return List("SELECT code, version FROM applications ORDER BY code", out,
              [](const StatementUse& use) {
                return Application{use.Text(0), use.Text(1)};
              });
}

Status SecurityStore::ListGrants(std::vector<GrantEntry>& out) const {
  // GrantOf also reads the rows of GrantsOf, so a change to the columns or their order must be
  // made in both queries.
  return List(
      "SELECT user_name, application, procedure, can_add, can_change, can_delete, view_only"
      " FROM grants ORDER BY user_name, application, procedure_key",
      out, GrantOf);
}

Status SecurityStore::ListRulesFlags(std::vector<RulesFlagEntry>& out) const {
  return List(
      "SELECT application, procedure, flag FROM procedure_rules"
      " ORDER BY application, procedure_key",
      out, [](const StatementUse& use) {
        return RulesFlagEntry{use.Text(0), use.Text(1), use.Text(2)};
      });
}

Status SecurityStore::ListControlRules(std::vector<ControlRuleEntry>& out) const {
  return List(
      "SELECT application, procedure, control, user_group, restriction, visibility"
      " FROM control_rules ORDER BY application, procedure_key, user_group, control",
      out, ControlRuleOf);
}

Status SecurityStore::ListProcedures(std::vector<ProcedureEntry>& out) const {
  return List(
      "SELECT application, procedure, converted, program FROM procedures"
      " ORDER BY application, procedure_key",
      out, [](const StatementUse& use) {
        return ProcedureEntry{use.Text(0), use.Text(1), use.Text(2), use.Text(3)};
      });
}

// The keys are judged here, inside the store, so that none of them leaves it. A user without keys
// is one whose hash was out of bounds when the store was converted (the hash says why) or whose
// keys are gone.
Status SecurityStore::ListHashFindings(std::vector<HashFinding>& out) const {
  // The left join keeps users without a key row, and the query asks for the lengths of the salt
  // and keys, so their bytes are not read.
  Status status = List(
      "SELECT u.name, u.password_hash, k.passes, k.memory_kib, length(k.salt),"
      " length(k.stored_key), length(k.server_key)"
      " FROM users AS u LEFT JOIN login_keys AS k ON k.user_name = u.name ORDER BY u.name",
      out, [](const StatementUse& use) {
        if (use.IsNull(2)) {
          std::string hash = use.Text(1);
          const HashJudgement judged = JudgeStoredHash(hash);
          // A hash out of bounds gives its own reason; an empty one, or one within bounds that has
          // no key row, gives "no login keys".
          const bool refused = !hash.empty() && judged.standing == HashStanding::OutOfBounds;
          Wipe(hash);
          return HashFinding{use.Text(0),
                             refused ? std::string(judged.reason) : std::string("no login keys")};
        }
        const auto length = [&use](int column) {
          // Without the floor at zero, a length of -1 would turn into the largest std::size_t.
          return static_cast<std::size_t>(std::max(use.Number(column), 0LL));
        };
        return HashFinding{use.Text(0), std::string(JudgeLoginKeys(use.Number(2), use.Number(3),
                                                                   length(4), length(5), length(6))
                                                        .reason)};
      });
  // Until here each user read has an entry; an empty reason marks keys that were judged sound.
  std::erase_if(out, [](const HashFinding& finding) { return finding.reason.empty(); });
  return status;
}

}  // namespace kev55
