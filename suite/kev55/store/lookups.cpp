#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/lookup_steps.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/statements.h"
#include "suite/kev55/store/stored_hash.h"
#include "suite/kev55/store/transaction.h"

namespace kev55 {
namespace {

// What the login query found for the user, copied out so that the password is checked after the
// store's lock is released: an Argon2id check takes long and must not hold up other threads.
struct LoginRow {
  std::string hash;
  std::string group;
  bool company_allowed = false;
  bool values_sound = false;
  LoginValues values;
};

void ReadLoginRow(const StatementUse& use, LoginRow& row) {
  row.hash = use.Text(0);
  row.group = use.Text(1);
  const std::optional<long> timer = StoredTimer(use, 2);
  const std::optional<std::uint8_t> wallpaper = StoredByte(use, 4);
  row.values_sound = timer && wallpaper;
  row.values.timer = timer.value_or(0);
  row.values.title_style = use.Text(3);
  row.values.wallpaper = wallpaper.value_or(0);
  row.values.hide_tree = use.Text(5);
  row.company_allowed = !use.IsNull(6);
  row.values.company_name = use.Text(6);
  row.values.nit = use.Text(7);
  row.values.data_path = use.Text(8);
  row.values.library_path = use.Text(9);
  row.values.version = use.Text(10);
}

}  // namespace

void SecurityStore::SetNotes(StoreNotes notes) {
  notes_ = std::move(notes);
  if (!notes_) return;
  for (const std::string& note : opening_notes_) notes_(note);
  opening_notes_.clear();
}

void SecurityStore::Note(std::string_view note) const {
  if (notes_) notes_(note);
}

LoginAnswer SecurityStore::CheckLogin(std::string_view user, std::string_view password,
                                      std::string_view company, std::string_view group,
                                      std::string_view application) {
  const std::string user_key = PlainName(user);
  const std::string company_key = PlainName(company);
  const std::string application_key = FoldedName(application);
  const std::int64_t now = clock_.now();
  LoginAnswer answer;
  ThrottlePolicy policy;
  if (ReadPolicy(policy).Ok()) {
    answer.waited = ThrottleDelay(policy, RecentRefusals(user_key, now - policy.window_seconds));
    if (answer.waited.count() > 0) clock_.wait(answer.waited);
  }
  LoginRow row;
  bool found = false;
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    StatementUse use(statements_->login.get());
    const StepResult result = use.Bind(user_key).Bind(company_key).Bind(application_key).Step();
    found = result == StepResult::Row;
    failed = !found && result != StepResult::Done;
    if (found) ReadLoginRow(use, row);
  }
  bool valid = false;
  if (!failed) {
    const HashStanding standing =
        found ? JudgeStoredHash(row.hash).standing : HashStanding::Current;
    const bool hash_usable = found && standing != HashStanding::OutOfBounds;
    const bool password_matches = PasswordMatches(hash_usable ? row.hash : DecoyHash(), password);
    valid = hash_usable && password_matches && row.company_allowed && PlainName(group) == row.group;
    // A wrong value gets no note, so that the trace does not tell which one it was.
    std::string_view refusal;
    if (found && !hash_usable) {
      refusal = "login refused: stored hash out of bounds";
    } else if (valid && !row.values_sound) {
      refusal = "login refused: stored timer or wallpaper out of range";
      valid = false;
    }
    if (valid && standing == HashStanding::BelowToday) RenewHash(user_key, row.hash, password);
    Wipe(row.hash);
    if (!refusal.empty()) Note(refusal);
  }
  answer.outcome = failed  ? LoginOutcome::Fault
                   : valid ? LoginOutcome::Accepted
                           : LoginOutcome::Refused;
  if (valid) answer.values = std::move(row.values);
  AuditEntry entry =
      TrailEntry(answer.outcome == LoginOutcome::Accepted  ? audit_event::kLoginAccepted
                 : answer.outcome == LoginOutcome::Refused ? audit_event::kLoginRefused
                                                           : audit_event::kLoginFault,
                 {});
  entry.at = TrailTime(now);
  entry.user = std::string(user);
  entry.company = std::string(company);
  entry.application = std::string(application);
  // Only a valid login shows whose account it was; a refused one names what was given.
  entry.account = answer.outcome == LoginOutcome::Accepted ? entry.user : std::string();
  if (const Status trail = RecordLogin(user_key, answer.outcome, entry); !trail.Ok()) {
    answer.trail_failure = trail.Error();
    Note("audit trail not written: " + trail.Error());
  }
  return answer;
}

// The update names the hash it replaces, so that a password changed meanwhile by someone else
// stays as they set it.
void SecurityStore::RenewHash(const std::string& user, const std::string& old_hash,
                              std::string_view password) {
  if (db_->IsReadOnly()) {
    Note("password hash not renewed: the store is read-only");
    return;
  }
  std::optional<std::string> hash = HashPassword(password, HashCost::Interactive);
  if (!hash) {
    Note("password hash not renewed: it could not be made (out of memory)");
    return;
  }
  const Status status = InTransaction([&] {
    StatementUse use(statements_->renew_hash.get());
    if (use.Bind(*hash).Bind(user).Bind(old_hash).Step() != StepResult::Done) {
      return Fail("could not save it", use.Failure());
    }
    if (db_->ChangedRows() == 0) return Status::Failed("it was changed meanwhile");
    return Status::Done();
  });
  Wipe(*hash);
  if (status.Ok()) {
    Note("password hash renewed at today's parameters");
  } else {
    Note("password hash not renewed: " + status.Error());
  }
}

std::optional<Rights> SecurityStore::Grant(std::string_view user, std::string_view application,
                                           std::string_view procedure) const {
  GrantFound found;
  {
    std::lock_guard lock(mutex_);
    found = LookUpGrant(statements_->grant.get(), user, application, procedure);
  }
  if (found.unsound) Note(kUnsoundRightsNote);
  return found.rights;
}

std::string SecurityStore::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  std::lock_guard lock(mutex_);
  return LookUpRulesFlag(statements_->rules_flag.get(), application, procedure);
}

std::string SecurityStore::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  std::lock_guard lock(mutex_);
  return LookUpControlRule(statements_->control_rule.get(), application, procedure, control, group);
}

}  // namespace kev55
