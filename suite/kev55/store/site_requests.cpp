/*
 * Puts a workstation's questions to its server through prepared SELECTs on server functions and
 * turns the rows into the store's types. BeginLogin and FinishLogin work without a ticket; once
 * KeepTicket has stored the one FinishLogin returned, the other requests bind it first, and
 * without it they return before touching a statement. Grant, RulesFlag and ControlRule answer a
 * failure with an empty value, while the list and write requests report it as an EngineStatus.
 */
#include "suite/kev55/store/site_requests.h"

#include "suite/kev55/store/names.h"
#include "suite/kev55/store/rows.h"

namespace kev55 {
namespace {

// Texts as one SQL array literal for a text[] parameter: each element in double quotes, with its
// backslashes and double quotes escaped, so that no element's bytes change what the array holds.
std::string ArrayLiteral(const std::vector<std::string_view>& elements) {
  std::string literal = "{";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) literal += ',';
    literal += '"';
    for (const char c : elements[i]) {
      if (c == '"' || c == '\\') literal += '\\';
      literal += c;
    }
    literal += '"';
  }
  return literal + "}";
}

// Calls read once for each row until the statement stops giving rows. Only Done counts as success:
// when a step fails after some rows, the failure is returned although read has already taken those
// rows, so a caller's list can be partly filled.
template <typename Read>
EngineStatus ReadRows(StatementUse& use, Read read) {
  StepResult result = StepResult::Row;
  while ((result = use.Step()) == StepResult::Row) read(use);
  return result == StepResult::Done ? EngineStatus::Done() : use.Failure();
}

// The Denied fault marks this as a refusal made here, before the server is asked.
EngineStatus NoTicket() {
  return EngineStatus::Failed("no login holds a ticket of the server's", EngineFault::Denied);
}

}  // namespace

// The object comes first because the table holds the addresses of its statement members. The first
// statement that cannot be prepared ends the work, and the unique_ptr then destroys the partly
// filled object, so a caller gets either a complete set or an error.
EngineResult<std::unique_ptr<SiteRequests>> SiteRequests::Prepare(Connection& db) {
  std::unique_ptr<SiteRequests> requests(new SiteRequests());
  // The methods below read columns by position and bind in the order of the ?n numbers, so a
  // changed select list or parameter list needs the same change there. In finish_login, for
  // example, accepted is column 0, ticket 2 and timer 7.
  const struct {
    Statement* statement;
    std::string_view sql;
  } table[] = {
      {&requests->begin_login_,
       "SELECT salt, passes, memory_kib, server_nonce, wait_seconds"
       " FROM begin_login(?1, ?2, ?3, ?4, ?5)"},
      {&requests->finish_login_,
       "SELECT accepted, server_signature, ticket, company_name, nit, data_path, library_path,"
       " timer, title_style, wallpaper, version, hide_tree FROM finish_login(?1, ?2, ?3)"},
      {&requests->grant_,
       "SELECT can_add, can_change, can_delete, view_only FROM grant_of(?1, ?2, ?3)"},
      {&requests->rules_flag_, "SELECT rules_flag(?1, ?2, ?3)"},
      {&requests->control_rule_,
       "SELECT restriction, visibility FROM control_rule(?1, ?2, ?3, ?4)"},
      {&requests->renew_keys_, "SELECT renew_login_keys(?1, ?2, ?3, ?4, ?5, ?6)"},
      {&requests->groups_, "SELECT user_group FROM definition_groups(?1)"},
      {&requests->grants_of_,
       "SELECT user_name, can_add, can_change, can_delete, view_only"
       " FROM procedure_grants(?1, ?2, ?3)"},
      {&requests->control_rules_of_,
       "SELECT user_group, control, restriction, visibility"
       " FROM procedure_control_rules(?1, ?2, ?3)"},
      {&requests->save_definition_,
       "SELECT save_definition(?1, ?2, ?3, ?4, ?5::text[], ?6::text[], ?7::text[], ?8::text[])"},
      {&requests->register_procedure_, "SELECT register_procedure(?1, ?2, ?3, ?4, ?5)"},
  };
  for (const auto& entry : table) {
    Prepared prepared = db.Prepare(entry.sql);
    if (!prepared.Ok()) return prepared.Outcome();
    *entry.statement = std::move(prepared).Value();
  }
  return requests;
}

// The application comes before the group here, while CheckLoginOnSite takes them the other way
// round. Both are string_views, so the compiler would not notice a swap.
EngineResult<LoginChallenge> SiteRequests::BeginLogin(std::string_view user,
                                                      std::string_view company,
                                                      std::string_view application,
                                                      std::string_view group,
                                                      std::string_view host) {
  StatementUse use(begin_login_.get());
  if (use.Bind(PlainName(user))
          .Bind(PlainName(company))
          .Bind(FoldedName(application))
          .Bind(PlainName(group))
          .Bind(host)
          .Step() != StepResult::Row) {
    // No row can mean an error or merely an empty answer. In the second case Failure() is Ok, and
    // passing it on would report success without a challenge, so an error is made up instead.
    return use.Failure().Ok() ? EngineStatus::Failed("the server began no login") : use.Failure();
  }
  LoginChallenge challenge;
  challenge.salt = use.Bytes(0);
  // The clamp comes before the cast: -1 becomes 0, where the cast alone would make it 4294967295.
  // Whether the cost is acceptable is left to JudgeLoginKeys in the caller.
  challenge.parameters.passes = static_cast<std::uint32_t>(std::max(use.Number(1), 0LL));
  challenge.parameters.memory_kib = static_cast<std::uint32_t>(std::max(use.Number(2), 0LL));
  // The row has no column for the lanes, so the number is fixed here.
  challenge.parameters.lanes = 1;
  challenge.server_nonce = use.Bytes(3);
  challenge.wait = std::chrono::seconds(std::max(use.Number(4), 0LL));
  return challenge;
}

// An Ok result says that the server decided, not that it accepted. The caller has to look at
// accepted, and then check server_signature before it uses the values or keeps the ticket; nothing
// is stored here.
EngineResult<LoginDecision> SiteRequests::FinishLogin(std::string_view server_nonce,
                                                      std::string_view client_nonce,
                                                      std::string_view proof) {
  StatementUse use(finish_login_.get());
  if (use.BindBytes(server_nonce).BindBytes(client_nonce).BindBytes(proof).Step() !=
      StepResult::Row) {
    return use.Failure().Ok() ? EngineStatus::Failed("the server decided no login") : use.Failure();
  }
  LoginDecision decision;
  // The boolean is read as text, and anything but "t" counts as a refusal. The signature, ticket
  // and values then keep their defaults.
  decision.accepted = use.Text(0) == "t";
  if (!decision.accepted) return decision;
  decision.server_signature = use.Bytes(1);
  decision.ticket = use.Bytes(2);
  LoginValues& values = decision.values;
  values.company_name = use.Text(3);
  values.nit = use.Text(4);
  values.data_path = use.Text(5);
  values.library_path = use.Text(6);
  values.timer = static_cast<long>(use.Number(7));
  values.title_style = use.Text(8);
  values.wallpaper = static_cast<std::uint8_t>(use.Number(9));
  values.version = use.Text(10);
  values.hide_tree = use.Text(11);
  return decision;
}

GrantFound SiteRequests::Grant(std::string_view application, std::string_view procedure) const {
  if (!HasTicket()) return {};
  StatementUse use(grant_.get());
  if (use.BindBytes(ticket_).Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() !=
      StepResult::Row) {
    // A failed step and a missing row both end here and give the same empty answer as a missing
    // ticket.
    return {};
  }
  return GrantOfRow(use, 0);
}

std::string SiteRequests::RulesFlag(std::string_view application,
                                    std::string_view procedure) const {
  if (!HasTicket()) return {};
  StatementUse use(rules_flag_.get());
  if (use.BindBytes(ticket_).Bind(FoldedName(application)).Bind(FoldedName(procedure)).Step() !=
      StepResult::Row) {
    return {};
  }
  return use.Text(0);
}

// The control is bound as given, whereas application and procedure are folded first.
std::string SiteRequests::ControlRule(std::string_view application, std::string_view procedure,
                                      std::string_view control) const {
  if (!HasTicket()) return {};
  StatementUse use(control_rule_.get());
  if (use.BindBytes(ticket_)
          .Bind(FoldedName(application))
          .Bind(FoldedName(procedure))
          .Bind(control)
          .Step() != StepResult::Row) {
    return {};
  }
  // The two columns are joined without a separator, restriction first: "A" and "B" come back as
  // "AB".
  return use.Text(0) + use.Text(1);
}

// The ticket has to be kept before this is called, as CheckLoginOnSite does. No user name is sent,
// since the ticket stands for the user, and only the salt, the costs and the two derived keys
// travel, not the password.
EngineStatus SiteRequests::RenewKeys(const LoginKeys& keys) {
  if (!HasTicket()) return NoTicket();
  StatementUse use(renew_keys_.get());
  if (use.BindBytes(ticket_)
          .BindBytes(keys.salt)
          .Bind(static_cast<long long>(keys.parameters.passes))
          .Bind(static_cast<long long>(keys.parameters.memory_kib))
          .BindBytes(BytesOf(keys.stored_key))
          .BindBytes(BytesOf(keys.server_key))
          .Step() != StepResult::Row) {
    return use.Failure();
  }
  return EngineStatus::Done();
}

EngineStatus SiteRequests::Groups(std::vector<std::string>& out) const {
  // Cleared before the ticket is checked, so that a refused call leaves no entries of an earlier
  // one.
  out.clear();
  if (!HasTicket()) return NoTicket();
  StatementUse use(groups_.get());
  use.BindBytes(ticket_);
  return ReadRows(use, [&out](const StatementUse& row) { out.push_back(row.Text(0)); });
}

EngineStatus SiteRequests::GrantsOf(std::string_view application, std::string_view procedure,
                                    std::vector<GrantEntry>& out) const {
  out.clear();
  if (!HasTicket()) return NoTicket();
  StatementUse use(grants_of_.get());
  use.BindBytes(ticket_).Bind(FoldedName(application)).Bind(FoldedName(procedure));
  return ReadRows(use, [&](const StatementUse& row) {
    // The row names neither application nor procedure, so both come from the arguments, the
    // procedure in the caller's spelling. The rights start at column 1; if StoredRights yields
    // none, the entry gets a default Rights.
    out.push_back({row.Text(0), FoldedName(application), std::string(procedure),
                   StoredRights(row, 1).value_or(Rights{})});
  });
}

EngineStatus SiteRequests::ControlRulesOf(std::string_view application, std::string_view procedure,
                                          std::vector<ControlRuleEntry>& out) const {
  out.clear();
  if (!HasTicket()) return NoTicket();
  StatementUse use(control_rules_of_.get());
  use.BindBytes(ticket_).Bind(FoldedName(application)).Bind(FoldedName(procedure));
  return ReadRows(use, [&](const StatementUse& row) {
    // The row gives the group before the control, the entry takes them the other way round: a row
    // (G, C, R, V) fills in C, G, R, V.
    out.push_back({FoldedName(application), std::string(procedure), row.Text(1), row.Text(0),
                   row.Text(2), row.Text(3)});
  });
}

// The rules travel as four parallel arrays, where position i in each describes rule i, so flag and
// rules go in a single call. The application and procedure inside each rule are not sent; the
// arguments stand for all of them.
EngineStatus SiteRequests::SaveDefinition(std::string_view application, std::string_view procedure,
                                          std::string_view flag,
                                          std::span<const ControlRuleEntry> rules) {
  if (!HasTicket()) return NoTicket();
  // These views point into the caller's rules; ArrayLiteral copies the bytes before they are
  // bound.
  std::vector<std::string_view> controls, groups, restrictions, visibilities;
  for (const ControlRuleEntry& rule : rules) {
    controls.push_back(rule.control);
    groups.push_back(rule.group);
    restrictions.push_back(rule.restriction);
    visibilities.push_back(rule.visibility);
  }
  StatementUse use(save_definition_.get());
  if (use.BindBytes(ticket_)
          .Bind(FoldedName(application))
          .Bind(procedure)
          .Bind(flag)
          .Bind(ArrayLiteral(controls))
          .Bind(ArrayLiteral(groups))
          .Bind(ArrayLiteral(restrictions))
          .Bind(ArrayLiteral(visibilities))
          .Step() != StepResult::Row) {
    return use.Failure();
  }
  return EngineStatus::Done();
}

EngineStatus SiteRequests::RegisterProcedure(const ProcedureEntry& entry) {
  if (!HasTicket()) return NoTicket();
  StatementUse use(register_procedure_.get());
  // The procedure goes out as spelled, not folded as in the lookups.
  if (use.BindBytes(ticket_)
          .Bind(FoldedName(entry.application))
          .Bind(entry.procedure)
          .Bind(entry.converted)
          .Bind(entry.program)
          .Step() != StepResult::Row) {
    return use.Failure();
  }
  return EngineStatus::Done();
}

}  // namespace kev55
