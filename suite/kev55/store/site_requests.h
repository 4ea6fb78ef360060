#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/login_steps.h"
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

  // The login's two steps (store/login_steps.h), on the server's clock and with its trail.
  EngineResult<LoginChallenge> BeginLogin(std::string_view user, std::string_view company,
                                          std::string_view application, std::string_view group,
                                          std::string_view host);

  EngineResult<LoginDecision> FinishLogin(std::string_view server_nonce,
                                          std::string_view client_nonce, std::string_view proof);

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
