#include <sodium.h>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// The server decides: it counts the refusals and waits out the throttle on its own clock, checks
// the proof and writes the trail itself, so that no session the workstation chooses can pass a
// guess by them. The workstation salts the password with what the server asks for, proves it for
// this attempt alone, and believes an acceptance only with the server's signature, which only a
// server that holds the user's keys can make.
LoginAnswer SecurityStore::CheckLoginOnSite(std::string_view user, std::string_view password,
                                            std::string_view company, std::string_view group,
                                            std::string_view application) {
  LoginAnswer answer;
  answer.outcome = LoginOutcome::Fault;
  EngineResult<SiteRequests::Challenge> challenge = [&] {
    std::lock_guard lock(mutex_);
    return site_->BeginLogin(user, company, application, group, host_);
  }();
  if (!challenge.Ok()) {
    Note("login not decided: " + challenge.Error());
    return answer;
  }
  const SiteRequests::Challenge& asked = challenge.Value();
  const HashStanding standing = JudgeLoginKeys(asked.parameters.passes, asked.parameters.memory_kib,
                                               asked.salt.size(), kLoginKeyBytes, kLoginKeyBytes)
                                    .standing;
  if (standing == HashStanding::OutOfBounds) {
    Note("login not decided: the server asks for a salting out of the store's bounds");
    return answer;
  }
  answer.waited = asked.wait;
  if (asked.wait.count() > 0) clock_.wait(asked.wait);
  std::optional<LoginKey> salted = SaltPassword(password, asked.salt, asked.parameters);
  if (!salted) {
    Note("login not decided: the password could not be salted (out of memory)");
    return answer;
  }
  const std::string client_nonce = RandomBytes(kLoginNonceBytes);
  const std::string auth = AuthMessage(client_nonce, asked.server_nonce);
  const LoginKey proof = ClientProof(*salted, auth);
  EngineResult<SiteRequests::Decision> decided = [&] {
    std::lock_guard lock(mutex_);
    return site_->FinishLogin(asked.server_nonce, client_nonce, BytesOf(proof));
  }();
  if (!decided.Ok()) {
    sodium_memzero(salted->data(), salted->size());
    // The server refuses to decide a login whose count or trail it cannot write.
    answer.trail_failure = decided.Error();
    Note("login not decided: " + decided.Error());
    return answer;
  }
  SiteRequests::Decision& decision = decided.Value();
  const bool signed_by_the_store =
      decision.accepted && ServerSignatureMatches(*salted, auth, decision.server_signature);
  sodium_memzero(salted->data(), salted->size());
  if (!decision.accepted) {
    answer.outcome = LoginOutcome::Refused;
    return answer;
  }
  if (!signed_by_the_store) {
    Note("login refused: the server's signature is not the store's");
    return answer;
  }
  answer.outcome = LoginOutcome::Accepted;
  answer.values = std::move(decision.values);
  site_->KeepTicket(std::move(decision.ticket));
  if (standing == HashStanding::BelowToday) RenewKeysOnSite(password);
  return answer;
}

void SecurityStore::RenewKeysOnSite(std::string_view password) {
  std::optional<LoginKeys> keys = MakeLoginKeys(password, HashCost::Interactive);
  if (!keys) {
    Note("password hash not renewed: it could not be made (out of memory)");
    return;
  }
  EngineStatus renewed = [&] {
    std::lock_guard lock(mutex_);
    return site_->RenewKeys(*keys);
  }();
  Wipe(*keys);
  Note(renewed.Ok() ? std::string("password hash renewed at today's parameters")
                    : "password hash not renewed: " + renewed.Error());
}

}  // namespace kev55
