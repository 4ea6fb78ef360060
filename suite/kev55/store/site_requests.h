#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/lookup_steps.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// What a workstation of a site asks its server, when its session may call the store's functions
// and read none of its tables (docs/site-store.md): every request one call with the login's
// ticket, which the server answers for the ticket's user only. Prepared when the store opens, like
// the store's other statements, so that window threads only bind, step and reset; the caller holds
// the connection's lock for each request. Before a login, and after a refused one, there is no
// ticket and every request grants nothing.
class SiteRequests {
 public:
  static EngineResult<std::unique_ptr<SiteRequests>> Prepare(Connection& db);

  // What the server asks of a login: the salt and parameters of the user's keys (or, for a name it
  // does not know, ones made up the same way), its nonce, and how long the throttle waits.
  struct Challenge {
    std::string salt;
    HashParameters parameters;
    std::string server_nonce;
    std::chrono::seconds wait{0};
  };
  EngineResult<Challenge> BeginLogin(std::string_view user, std::string_view company,
                                     std::string_view application, std::string_view group,
                                     std::string_view host);

  // The server's decision on the proof: refused, or accepted with its signature, a ticket and the
  // login's values.
  struct Decision {
    bool accepted = false;
    std::string server_signature;
    std::string ticket;
    LoginValues values;
  };
  EngineResult<Decision> FinishLogin(std::string_view server_nonce, std::string_view client_nonce,
                                     std::string_view proof);

  // The ticket that the later requests carry; set on thread 1 after the login, before any window
  // thread asks.
  void KeepTicket(std::string ticket) { ticket_ = std::move(ticket); }
  bool HasTicket() const { return !ticket_.empty(); }

  GrantFound Grant(std::string_view application, std::string_view procedure) const;
  std::string RulesFlag(std::string_view application, std::string_view procedure) const;
  std::string ControlRule(std::string_view application, std::string_view procedure,
                          std::string_view control) const;
  EngineStatus RenewKeys(const LoginKeys& keys);

  // The security definition's, refused by the server to a ticket whose user may not use it.
  EngineStatus Groups(std::vector<std::string>& out) const;
  EngineStatus GrantsOf(std::string_view application, std::string_view procedure,
                        std::vector<GrantEntry>& out) const;
  EngineStatus ControlRulesOf(std::string_view application, std::string_view procedure,
                              std::vector<ControlRuleEntry>& out) const;
  EngineStatus SaveDefinition(std::string_view application, std::string_view procedure,
                              std::string_view flag, std::span<const ControlRuleEntry> rules);
  EngineStatus RegisterProcedure(const ProcedureEntry& entry);

 private:
  SiteRequests() = default;

  Statement begin_login_;
  Statement finish_login_;
  Statement grant_;
  Statement rules_flag_;
  Statement control_rule_;
  Statement renew_keys_;
  Statement groups_;
  Statement grants_of_;
  Statement control_rules_of_;
  Statement save_definition_;
  Statement register_procedure_;
  std::string ticket_;
};

}  // namespace kev55
