/*
 * Writes, lists and prunes the audit trail, and keeps the throttle's policy and its count of
 * refused logins. Each write runs inside InTransaction, so a login's count goes in the same
 * transaction as its trail entry, while the reads lock mutex_ themselves. Recording a login uses
 * only statements prepared at open; listing, pruning and setting the policy bring their own SQL.
 * Times come from clock_, so a clock given by a test governs both the trail and the counting.
 */
#include "suite/kev55/store/trail.h"
#include "suite/kev55/engine/connection.h"

#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/statements.h"
#include "suite/kev55/store/transaction.h"

// The trail and the throttle's count are written on the login's thread, which may have a small
// stack: only statements prepared at open, and few locals.

namespace kev55 {
namespace {

constexpr std::string_view kThrottleOn = "throttle";
constexpr std::string_view kRefusals = "throttle_refusals";
constexpr std::string_view kWindow = "throttle_window_seconds";

}  // namespace

void SecurityStore::SetClock(StoreClock clock) { clock_ = std::move(clock); }

void SecurityStore::SetAccount(std::string account) { account_ = std::move(account); }

// Fills in what the store itself knows; user, company and application stay empty for the caller to
// set.
AuditEntry SecurityStore::TrailEntry(std::string_view event, std::string detail) const {
  AuditEntry entry;
  entry.at = TrailTime(clock_.now());
  entry.event = std::string(event);
  entry.host = host_;
  entry.account = account_;
  entry.detail = std::move(detail);
  return entry;
}

// Begins no transaction of its own: Record and RecordLogin call it inside theirs. The order of the
// Bind calls must stay that of the prepared statement's parameters.
Status SecurityStore::Append(const AuditEntry& entry) {
  StatementUse use(statements_->audit.get());
  if (use.Bind(entry.at)
          .Bind(entry.event)
          .Bind(entry.user)
          .Bind(entry.company)
          .Bind(entry.application)
          .Bind(entry.host)
          .Bind(entry.account)
          .Bind(entry.detail)
          .Step() != StepResult::Done) {
    return Fail("could not write the audit trail", use.Failure());
  }
  return Status::Done();
}

// Only an empty time, host or account is filled in, so a caller that gives its own keeps it. The
// time is taken before the transaction begins.
Status SecurityStore::Record(AuditEntry entry) {
  const AuditEntry filled = TrailEntry(entry.event, {});
  if (entry.at.empty()) entry.at = filled.at;
  if (entry.host.empty()) entry.host = filled.host;
  if (entry.account.empty()) entry.account = filled.account;
  return InTransaction([&] { return Append(entry); });
}

long long SecurityStore::RecentRefusals(const std::string& user, std::int64_t since) const {
  std::lock_guard lock(mutex_);
  StatementUse use(statements_->recent_refusals.get());
  // Anything but a row, a failed read included, answers 0.
  if (use.Bind(user).Bind(static_cast<long long>(since)).Step() != StepResult::Row) return 0;
  return use.Number(0);
}

Status SecurityStore::RecordLogin(const std::string& user, LoginOutcome outcome,
                                  const AuditEntry& entry) {
  // The name's refusals that have left the throttle's window count no more: they go as the next
  // one is counted, so that the table holds no more than a window's refusals of each name.
  ThrottlePolicy policy;
  // ReadPolicy locks mutex_ itself and runs before the transaction. If it fails, the refusal is
  // still counted and only the forgetting is left out. An outcome of Fault neither adds to the
  // count nor clears it; it only reaches the trail.
  const bool forget = outcome == LoginOutcome::Refused && ReadPolicy(policy).Ok();
  return InTransaction([&] {
    if (outcome == LoginOutcome::Refused) {
      const std::int64_t now = clock_.now();
      StatementUse use(statements_->refuse_login.get());
      if (use.Bind(user).Bind(static_cast<long long>(now)).Step() != StepResult::Done) {
        return Fail("could not count the refused login", use.Failure());
      }
      StatementUse old(statements_->forget_old_refusals.get());
      // With the default window of 900 seconds, a refusal at second 10000 passes 9100 as the limit
      // to the statement.
      if (forget &&
          old.Bind(user).Bind(static_cast<long long>(now - policy.window_seconds)).Step() !=
              StepResult::Done) {
        return Fail("could not forget the refusals older than the window", old.Failure());
      }
    } else if (outcome == LoginOutcome::Accepted) {
      // A valid login clears the name's refusals, so its next wrong password counts from the start
      // again.
      StatementUse use(statements_->clear_refusals.get());
      if (use.Bind(user).Step() != StepResult::Done) {
        return Fail("could not clear the refused logins", use.Failure());
      }
    }
    return Append(entry);
  });
}

Status SecurityStore::ReadPolicy(ThrottlePolicy& out) const {
  // Starting from the defaults means that a setting with no row, or with a value passed over
  // below, keeps its default: on, 10 refusals, 900 seconds.
  out = ThrottlePolicy{};
  std::lock_guard lock(mutex_);
  StatementUse use(statements_->policy.get());
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) {
    if (!use.IsInteger(1)) continue;
    const std::string name = use.Text(0);
    const long long value = use.Number(1);
    if (name == kThrottleOn) out.on = value != 0;
    // Zero and negative numbers are passed over, the same limits that SetPolicy sets. Rows with
    // other names are ignored.
    if (name == kRefusals && value > 0) out.refusals = value;
    if (name == kWindow && value > 0) out.window_seconds = value;
  }
  // By now out may hold some of the settings read before the failure, so the status must be looked
  // at first.
  if (result != StepResult::Done) return Fail("could not read the policy", use.Failure());
  return Status::Done();
}

Status SecurityStore::SetPolicy(const ThrottlePolicy& policy) {
  // Both checks come before the transaction, so a refused policy writes nothing.
  if (policy.refusals < 1) return Status::Failed("the number of refusals must be 1 or more");
  if (policy.window_seconds < 1) return Status::Failed("the window must be 1 second or more");
  return InTransaction([&] {
    // These are the names ReadPolicy compares with; the upsert below lets the same call serve a
    // first setting and a later change.
    const std::pair<std::string_view, long long> settings[] = {{kThrottleOn, policy.on ? 1 : 0},
                                                               {kRefusals, policy.refusals},
                                                               {kWindow, policy.window_seconds}};
    for (const auto& [name, value] : settings) {
      const Status status =
          Run("INSERT INTO policy (name, value) VALUES (?1, ?2)"
              " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
              "could not set the policy", [&](StatementUse& use) { use.Bind(name).Bind(value); });
      if (!status.Ok()) return status;
    }
    return Status::Done();
  });
}

Status SecurityStore::ListAudit(std::string_view since, std::string_view user,
                                std::vector<AuditEntry>& out) const {
  out.clear();
  std::lock_guard lock(mutex_);
  // Times are compared as text, which works because TrailTime writes them at a fixed width with
  // the largest unit first. An empty user selects the entries of all users.
  Prepared statement = db_->Prepare(
      "SELECT at, event, user_name, company, application, host, account, detail FROM audit"
      " WHERE at >= ?1 AND (?2 = '' OR user_name = ?2) ORDER BY id");
  if (!statement.Ok()) return Fail("could not read the audit trail", statement.Outcome());
  StatementUse use(statement.Value().get());
  use.Bind(since).Bind(user);
  if (const StepResult result = ReadRows(use, out,
                                         [](const StatementUse& row) {
                                           // The columns fill AuditEntry by position, so the
                                           // SELECT list and the struct's fields must keep the
                                           // same order.
                                           return AuditEntry{row.Text(0), row.Text(1), row.Text(2),
                                                             row.Text(3), row.Text(4), row.Text(5),
                                                             row.Text(6), row.Text(7)};
                                         });
      result != StepResult::Done) {
    return ReadFailed(result, use.Failure());
  }
  return Status::Done();
}

Status SecurityStore::PruneAudit(std::string_view before, long long& removed) {
  // Set first, so that a call that fails before counting leaves 0 and not the caller's old value.
  removed = 0;
  if (before.empty()) return Status::Failed("a date to prune before is needed");
  return InTransaction([&] {
    Prepared prune = db_->Prepare(db_->PruneTrail());
    if (!prune.Ok()) return Fail("could not prune the audit trail", prune.Outcome());
    StatementUse use(prune.Value().get());
    const StepResult result = use.Bind(before).Step();
    // The connection supplies the pruning SQL, which may answer in two ways: with a row that holds
    // the number removed, or with no row, and then the connection's count of changed rows is
    // taken.
    if (result == StepResult::Row) {
      removed = use.Number(0);
    } else if (result == StepResult::Done) {
      removed = db_->ChangedRows();
    } else {
      return Fail("could not prune the audit trail", use.Failure());
    }
    return Status::Done();
  });
}

}  // namespace kev55
