#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/key_check.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/lookup_steps.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/statements.h"
#include "suite/kev55/store/stored_hash.h"
#include "suite/kev55/store/transaction.h"

namespace kev55 {
namespace {

// What the login query found for the user, copied out so that the password is checked after the
// store's lock is released: an Argon2id check takes long and must not hold up other threads.
struct LoginRow {
  bool has_keys = false;
  KeysToCheck keys;
  HashStanding standing = HashStanding::OutOfBounds;
  std::string group;
  bool company_allowed = false;
  bool values_sound = false;
  LoginValues values;
};

// The keys' parameters are judged before any of them is used (store/stored_hash.h); a user
// without keys, whose earlier hash was out of bounds when the store was converted, is refused.
void ReadLoginKeys(const StatementUse& use, LoginRow& row) {
  row.has_keys = !use.IsNull(10);
  if (!row.has_keys) return;
  row.keys.salt = use.Bytes(10);
  row.keys.stored_key = use.Bytes(13);
  const long long passes = use.Number(11);
  const long long memory_kib = use.Number(12);
  const bool numbers = use.IsInteger(11) && use.IsInteger(12) && use.IsInteger(14);
  row.standing =
      numbers ? JudgeLoginKeys(passes, memory_kib, row.keys.salt.size(), row.keys.stored_key.size(),
                               static_cast<std::size_t>(use.Number(14)))
                    .standing
              : HashStanding::OutOfBounds;
  if (row.standing != HashStanding::OutOfBounds) {
    row.keys.parameters = {static_cast<std::uint32_t>(memory_kib),
                           static_cast<std::uint32_t>(passes), 1};
  }
}

void ReadLoginRow(const StatementUse& use, LoginRow& row) {
  ReadLoginKeys(use, row);
  row.group = use.Text(0);
  const std::optional<long> timer = StoredTimer(use, 1);
  const std::optional<std::uint8_t> wallpaper = StoredByte(use, 3);
  row.values_sound = timer && wallpaper;
  row.values.timer = timer.value_or(0);
  row.values.title_style = use.Text(2);
  row.values.wallpaper = wallpaper.value_or(0);
  row.values.hide_tree = use.Text(4);
  row.company_allowed = !use.IsNull(5);
  row.values.company_name = use.Text(5);
  row.values.nit = use.Text(6);
  row.values.data_path = use.Text(7);
  row.values.library_path = use.Text(8);
  row.values.version = use.Text(9);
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
  if (site_) return CheckLoginOnSite(user, password, company, group, application);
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
    const bool keys_usable = found && row.has_keys && row.standing != HashStanding::OutOfBounds;
    const bool password_matches = PasswordGivesKeys(password, keys_usable ? row.keys : DecoyKeys());
    valid = keys_usable && password_matches && row.company_allowed && PlainName(group) == row.group;
    // A wrong value gets no note, so that the trace does not tell which one it was.
    std::string_view refusal;
    if (found && !keys_usable) {
      refusal = "login refused: stored hash out of bounds";
    } else if (valid && !row.values_sound) {
      refusal = "login refused: stored timer or wallpaper out of range";
      valid = false;
    }
    if (valid && row.standing == HashStanding::BelowToday) {
      RenewKeys(user_key, row.keys.stored_key, password);
    }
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

// The update names the stored key it replaces, so that a password changed meanwhile by someone
// else stays as they set it. The notes keep the words an administrator knows from the hashes.
void SecurityStore::RenewKeys(const std::string& user, const std::string& old_stored_key,
                              std::string_view password) {
  if (db_->IsReadOnly()) {
    Note("password hash not renewed: the store is read-only");
    return;
  }
  std::optional<LoginKeys> keys = MakeLoginKeys(password, HashCost::Interactive);
  if (!keys) {
    Note("password hash not renewed: it could not be made (out of memory)");
    return;
  }
  const Status status = InTransaction([&] {
    StatementUse use(statements_->renew_keys.get());
    if (use.BindBytes(keys->salt)
            .Bind(static_cast<long long>(keys->parameters.passes))
            .Bind(static_cast<long long>(keys->parameters.memory_kib))
            .BindBytes(BytesOf(keys->stored_key))
            .BindBytes(BytesOf(keys->server_key))
            .Bind(user)
            .BindBytes(old_stored_key)
            .Step() != StepResult::Done) {
      return Fail("could not save it", use.Failure());
    }
    if (db_->ChangedRows() == 0) return Status::Failed("it was changed meanwhile");
    return Status::Done();
  });
  Wipe(*keys);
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
    found = site_ ? site_->Grant(application, procedure)
                  : LookUpGrant(statements_->grant.get(), user, application, procedure);
  }
  if (found.unsound) Note(kUnsoundRightsNote);
  return found.rights;
}

std::string SecurityStore::RulesFlag(std::string_view application,
                                     std::string_view procedure) const {
  std::lock_guard lock(mutex_);
  if (site_) return site_->RulesFlag(application, procedure);
  return LookUpRulesFlag(statements_->rules_flag.get(), application, procedure);
}

std::string SecurityStore::ControlRule(std::string_view application, std::string_view procedure,
                                       std::string_view control, std::string_view group) const {
  std::lock_guard lock(mutex_);
  // On a site the server answers for the group of the ticket's user, which the login found to be
  // the group given.
  if (site_) return site_->ControlRule(application, procedure, control);
  return LookUpControlRule(statements_->control_rule.get(), application, procedure, control, group);
}

}  // namespace kev55
