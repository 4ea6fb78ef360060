#include <sodium.h>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/login_attempts.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/login_steps.h"
#include "suite/kev55/store/names.h"
#include "suite/kev55/store/rows.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/statements.h"
#include "suite/kev55/store/stored_hash.h"
#include "suite/kev55/store/transaction.h"

// The store's own side of a login, for a file and for a session that may read the tables: the
// steps a site's server takes in its functions (store/login_steps.h), taken here on the store's
// clock and written to its own trail.

namespace kev55 {
namespace {

// The keys' parameters are judged before any of them is used (store/stored_hash.h); a user
// without keys, whose earlier hash was out of bounds when the store was converted, is refused.
void ReadLoginKeys(const StatementUse& use, LoginRow& row) {
  row.has_keys = !use.IsNull(10);
  if (!row.has_keys) return;
  row.keys.salt = use.Bytes(10);
  row.keys.stored_key = use.Bytes(13);
  row.server_key = use.Bytes(14);
  const long long passes = use.Number(11);
  const long long memory_kib = use.Number(12);
  const bool numbers = use.IsInteger(11) && use.IsInteger(12);
  row.standing = numbers ? JudgeLoginKeys(passes, memory_kib, row.keys.salt.size(),
                                          row.keys.stored_key.size(), row.server_key.size())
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

// The salt of a name the store does not know: the same for the same name while the program runs,
// and made like any other, so that what a login is asked does not tell which names exist.
std::string DecoySalt(std::string_view user) {
  static const std::string key = RandomBytes(crypto_generichash_KEYBYTES);
  std::string salt(kLoginSaltBytes, '\0');
  crypto_generichash(reinterpret_cast<unsigned char*>(salt.data()), salt.size(),
                     reinterpret_cast<const unsigned char*>(user.data()), user.size(),
                     reinterpret_cast<const unsigned char*>(key.data()), key.size());
  return salt;
}

std::optional<LoginKey> KeyOf(std::string_view bytes) {
  if (bytes.size() != kLoginKeyBytes) return std::nullopt;
  LoginKey key;
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

}  // namespace

EngineResult<LoginChallenge> SecurityStore::BeginLoginHere(std::string_view user,
                                                           std::string_view company,
                                                           std::string_view application,
                                                           std::string_view group) {
  const std::string user_key = PlainName(user);
  const std::int64_t now = clock_.now();
  LoginChallenge challenge;
  ThrottlePolicy policy;
  if (ReadPolicy(policy).Ok()) {
    challenge.wait = ThrottleDelay(policy, RecentRefusals(user_key, now - policy.window_seconds));
  }
  LoginAttempt attempt;
  attempt.user = std::string(user);
  attempt.company = std::string(company);
  attempt.application = std::string(application);
  attempt.group = std::string(group);
  EngineStatus read = EngineStatus::Done();
  {
    std::lock_guard lock(mutex_);
    StatementUse use(statements_->login.get());
    const StepResult result =
        use.Bind(user_key).Bind(PlainName(company)).Bind(FoldedName(application)).Step();
    attempt.found = result == StepResult::Row;
    if (attempt.found) ReadLoginRow(use, attempt.row);
    if (!attempt.found && result != StepResult::Done) read = use.Failure();
  }
  if (!read.Ok()) {
    AuditEntry entry = TrailEntry(audit_event::kLoginFault, {});
    entry.user = attempt.user;
    entry.company = attempt.company;
    entry.application = attempt.application;
    if (const Status trail = RecordLogin(user_key, LoginOutcome::Fault, entry); !trail.Ok()) {
      Note("audit trail not written: " + trail.Error());
    }
    return read.Ok() ? EngineStatus::Failed("the login could not be read") : read;
  }
  const bool keys_usable =
      attempt.found && attempt.row.has_keys && attempt.row.standing != HashStanding::OutOfBounds;
  // A wrong value gets no note, so that the trace does not tell which one it was.
  if (attempt.found && !keys_usable) Note("login refused: stored hash out of bounds");
  if (keys_usable) {
    challenge.salt = attempt.row.keys.salt;
    challenge.parameters = attempt.row.keys.parameters;
  } else {
    challenge.salt = DecoySalt(user_key);
    challenge.parameters = ParametersOf(HashCost::Interactive);
  }
  challenge.server_nonce = RandomBytes(kLoginNonceBytes);
  attempt.began = now;
  attempt.not_before = now + challenge.wait.count();
  attempts_->Keep(challenge.server_nonce, std::move(attempt));
  return challenge;
}

EngineResult<LoginDecision> SecurityStore::FinishLoginHere(std::string_view server_nonce,
                                                           std::string_view client_nonce,
                                                           std::string_view proof) {
  std::optional<LoginAttempt> taken = attempts_->Take(server_nonce);
  if (!taken) return EngineStatus::Failed("no login began with that nonce");
  LoginAttempt& attempt = *taken;
  LoginRow& row = attempt.row;
  const std::int64_t now = clock_.now();
  const bool in_time = now >= attempt.not_before && now <= attempt.began + LoginAttempts::kSeconds;
  const bool keys_usable =
      attempt.found && row.has_keys && row.standing != HashStanding::OutOfBounds;
  const std::string auth = AuthMessage(client_nonce, server_nonce);
  const std::optional<LoginKey> stored_key = KeyOf(keys_usable ? row.keys.stored_key : "");
  const bool proven = stored_key && client_nonce.size() == kLoginNonceBytes &&
                      ProofMatches(*stored_key, auth, proof);
  bool valid = in_time && proven && row.company_allowed && PlainName(attempt.group) == row.group;
  if (valid && !row.values_sound) {
    Note("login refused: stored timer or wallpaper out of range");
    valid = false;
  }
  LoginDecision decision;
  if (valid) {
    std::optional<LoginKey> server_key = KeyOf(row.server_key);
    decision.accepted = true;
    decision.server_signature = std::string(BytesOf(ServerSignature(*server_key, auth)));
    decision.values = std::move(row.values);
    sodium_memzero(server_key->data(), server_key->size());
  }
  sodium_memzero(row.server_key.data(), row.server_key.size());
  const LoginOutcome outcome = valid ? LoginOutcome::Accepted : LoginOutcome::Refused;
  AuditEntry entry =
      TrailEntry(valid ? audit_event::kLoginAccepted : audit_event::kLoginRefused, {});
  entry.at = TrailTime(now);
  entry.user = attempt.user;
  entry.company = attempt.company;
  entry.application = attempt.application;
  // Only a valid login shows whose account it was; a refused one names what was given.
  entry.account = valid ? entry.user : std::string();
  if (const Status trail = RecordLogin(PlainName(attempt.user), outcome, entry); !trail.Ok()) {
    Note("audit trail not written: " + trail.Error());
    if (!db_->KeepsLoginsItCannotRecord()) {
      return EngineStatus::Failed("the login cannot be recorded: " + trail.Error());
    }
    decision.trail_failure = trail.Error();
  }
  return decision;
}

// The update names the stored key it replaces, so that a password changed meanwhile by someone
// else stays as they set it. The notes keep the words an administrator knows from the hashes.
EngineStatus SecurityStore::RenewKeysHere(std::string_view user, const LoginKey& old_stored_key,
                                          const LoginKeys& keys) {
  if (db_->IsReadOnly()) return EngineStatus::Failed("the store is read-only");
  const Status status = InTransaction([&] {
    StatementUse use(statements_->renew_keys.get());
    if (use.BindBytes(keys.salt)
            .Bind(static_cast<long long>(keys.parameters.passes))
            .Bind(static_cast<long long>(keys.parameters.memory_kib))
            .BindBytes(BytesOf(keys.stored_key))
            .BindBytes(BytesOf(keys.server_key))
            .Bind(PlainName(user))
            .BindBytes(BytesOf(old_stored_key))
            .Step() != StepResult::Done) {
      return Fail("could not save it", use.Failure());
    }
    if (db_->ChangedRows() == 0) return Status::Failed("it was changed meanwhile");
    return Status::Done();
  });
  return status.Ok() ? EngineStatus::Done() : EngineStatus::Failed(status.Error());
}

}  // namespace kev55
