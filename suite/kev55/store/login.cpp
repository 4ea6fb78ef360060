#include <sodium.h>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/login_attempts.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/login_steps.h"
#include "suite/kev55/store/password_hash.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/site_requests.h"
#include "suite/kev55/store/stored_hash.h"

namespace kev55 {

// One login on both engines. The store decides: it counts the refusals and sets the throttle's
// wait on its own clock, checks the proof and writes the trail, on a site's server in its
// functions, so that no session the workstation chooses can pass a guess by them. The workstation
// salts the password with what the store asks for, proves it for this attempt alone, and believes
// an acceptance only with the store's signature, which only a store that holds the user's keys can
// make. Neither the password nor anything that allows it to be guessed leaves this function.
LoginAnswer SecurityStore::CheckLogin(std::string_view user, std::string_view password,
                                      std::string_view company, std::string_view group,
                                      std::string_view application) {
  LoginAnswer answer;
  answer.outcome = LoginOutcome::Fault;
  EngineResult<LoginChallenge> challenge = BeginLogin(user, company, application, group);
  if (!challenge.Ok()) {
    Note("login not decided: " + challenge.Error());
    return answer;
  }
  const LoginChallenge& asked = challenge.Value();
  const HashStanding standing = JudgeLoginKeys(asked.parameters.passes, asked.parameters.memory_kib,
                                               asked.salt.size(), kLoginKeyBytes, kLoginKeyBytes)
                                    .standing;
  if (standing == HashStanding::OutOfBounds) {
    Note("login not decided: the store asks for a salting out of its bounds");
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
  EngineResult<LoginDecision> decided =
      FinishLogin(asked.server_nonce, client_nonce, BytesOf(ClientProof(*salted, auth)));
  if (!decided.Ok()) {
    sodium_memzero(salted->data(), salted->size());
    // A server refuses to decide a login whose count or trail it cannot write.
    answer.trail_failure = decided.Error();
    Note("login not decided: " + decided.Error());
    return answer;
  }
  LoginDecision& decision = decided.Value();
  answer.trail_failure = std::move(decision.trail_failure);
  const bool signed_by_the_store =
      decision.accepted && ServerSignatureMatches(*salted, auth, decision.server_signature);
  LoginKey old_stored_key = KeysOf(*salted, {}, asked.parameters).stored_key;
  sodium_memzero(salted->data(), salted->size());
  if (!decision.accepted) {
    answer.outcome = LoginOutcome::Refused;
  } else if (!signed_by_the_store) {
    Note("login refused: the store's signature is not its own");
  } else {
    answer.outcome = LoginOutcome::Accepted;
    answer.values = std::move(decision.values);
    if (site_) site_->KeepTicket(std::move(decision.ticket));
    if (standing == HashStanding::BelowToday) RenewLoginKeys(user, old_stored_key, password);
  }
  sodium_memzero(old_stored_key.data(), old_stored_key.size());
  return answer;
}

EngineResult<LoginChallenge> SecurityStore::BeginLogin(std::string_view user,
                                                       std::string_view company,
                                                       std::string_view application,
                                                       std::string_view group) {
  if (!site_) return BeginLoginHere(user, company, application, group);
  std::lock_guard lock(mutex_);
  return site_->BeginLogin(user, company, application, group, host_);
}

EngineResult<LoginDecision> SecurityStore::FinishLogin(std::string_view server_nonce,
                                                       std::string_view client_nonce,
                                                       std::string_view proof) {
  if (!site_) return FinishLoginHere(server_nonce, client_nonce, proof);
  std::lock_guard lock(mutex_);
  return site_->FinishLogin(server_nonce, client_nonce, proof);
}

// The new keys replace those the login was proven with; on a site the server knows the ticket's
// user and takes them only after such a login. The notes keep the words an administrator knows
// from the hashes.
void SecurityStore::RenewLoginKeys(std::string_view user, const LoginKey& old_stored_key,
                                   std::string_view password) {
  std::optional<LoginKeys> keys = MakeLoginKeys(password, HashCost::Interactive);
  if (!keys) {
    Note("password hash not renewed: it could not be made (out of memory)");
    return;
  }
  const EngineStatus renewed = [&] {
    if (!site_) return RenewKeysHere(user, old_stored_key, *keys);
    std::lock_guard lock(mutex_);
    return site_->RenewKeys(*keys);
  }();
  Wipe(*keys);
  Note(renewed.Ok() ? std::string("password hash renewed at today's parameters")
                    : "password hash not renewed: " + renewed.Error());
}

}  // namespace kev55
