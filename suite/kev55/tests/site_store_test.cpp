// A site's store on a server as its roles meet it (docs/site-store.md): the workstations' role
// (tobri_ws, a member of tobri_menu) reaches nothing but the store's functions, whose logins,
// tickets and lookups are called here directly, past the program, with proofs made by the
// workstation's side of store/login_proof.h; the trail is only appended to, even by its owner,
// and pruned by the administrators' role (tobri_adm, a member of tobri_admin). What the
// functions wrote is read as the superuser.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/table_rows.h"
#include "platform/testing/test_server.h"
#include "suite/kev55/server/schema.h"
#include "suite/kev55/server/site_functions.h"
#include "suite/kev55/store/login_proof.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/tests/site_session.h"
#include "suite/kev55/tests/store_fixture.h"

namespace kev55 {
namespace {

using test_support::PrintTo;
using test_support::SiteRole;
using testing::BegunLogin;
using ::testing::ElementsAre;
using testing::FinishedLogin;
using testing::FromHex;
using testing::Hex;
using ::testing::IsEmpty;
using testing::kAdminPassword;
using testing::kClerkPassword;
using testing::LoginProof;
using testing::SiteSession;
using testing::SqlAnswer;
using testing::SqlValue;
using ::testing::UnorderedElementsAreArray;

constexpr char kPermissionDenied[] = "42501";
constexpr char kNoValidTicket[] = "28000";

// The sample store on the test server, made by CreateOnServer as the superuser, with a grant of
// the security definition (KEV045) for admin; sessions as the workstation, the administrator and
// the superuser.
class SiteStore {
 protected:
  void MakeStore() {
    place_.emplace(testing::Engine::Server, directory_.Path());
    if (!place_->Ready()) {
      if (!::testing::Test::IsSkipped()) FAIL() << "no test server";
      return;
    }
    OpenedStore created = place_->Create();
    ASSERT_TRUE(created.Ok()) << created.Error();
    ASSERT_NO_FATAL_FAILURE(testing::FillSample(*created.Value()));
    ASSERT_TRUE(created.Value()->SetGrant("admin", "NOMINA", "KEV045", {1, 1, 1, 1}).Ok());
    superuser_.emplace(place_->ConnectionString());
    workstation_.emplace(place_->ConnectionStringAs(SiteRole::Workstation));
    administrator_.emplace(place_->ConnectionStringAs(SiteRole::Administrator));
  }

  SiteSession& Superuser() { return *superuser_; }
  SiteSession& Workstation() { return *workstation_; }
  SiteSession& Administrator() { return *administrator_; }

  long long Count(const std::string& sql, const std::vector<SqlValue>& parameters = {}) {
    return std::stoll(Superuser().One(sql, parameters));
  }
  long long Refusals(const std::string& user) {
    return Count("SELECT count(*) FROM refused_logins WHERE user_name = $1", {user});
  }
  // The trail's last entry as the superuser reads it: event, user, company, application, host,
  // account, detail.
  std::vector<SqlValue> LastTrailEntry() {
    const SqlAnswer answer = Superuser().Run(
        "SELECT event, user_name, company, application, host, account, detail"
        " FROM audit ORDER BY id DESC LIMIT 1");
    EXPECT_TRUE(answer.Ok()) << answer.error;
    return answer.rows.empty() ? std::vector<SqlValue>() : answer.rows[0];
  }

  testing::TempDirectory directory_;
  std::optional<testing::StorePlace> place_;
  // Closed before the place drops the schema.
  std::optional<SiteSession> superuser_;
  std::optional<SiteSession> workstation_;
  std::optional<SiteSession> administrator_;
};

class SiteStoreTest : public ::testing::Test, protected SiteStore {
 protected:
  void SetUp() override { MakeStore(); }
};

// --- What the workstations' role may reach ---------------------------------------------------

struct Reach {
  std::string name;
  std::string sql;
};

// The first column of a table, for an UPDATE that changes nothing.
std::string FirstColumn(std::string_view table) {
  for (const server_schema::Column& column : server_schema::Columns()) {
    if (column.table == table) return std::string(column.name);
  }
  return {};
}

// Every table with each of the four rights, the trail's sequence with each of its own, and every
// function that is not the workstations' own.
std::vector<Reach> EverythingButTheWorkstationsFunctions() {
  std::vector<Reach> reaches;
  for (std::string_view table : server_schema::Tables()) {
    const std::string name(table);
    const std::string column = FirstColumn(table);
    reaches.push_back({name + "_Select", "SELECT * FROM " + name});
    reaches.push_back({name + "_Insert", "INSERT INTO " + name + " DEFAULT VALUES"});
    reaches.push_back({name + "_Update", "UPDATE " + name + " SET " + column + " = " + column});
    reaches.push_back({name + "_Delete", "DELETE FROM " + name});
  }
  reaches.push_back({"audit_id_seq_Select", "SELECT last_value FROM audit_id_seq"});
  reaches.push_back({"audit_id_seq_Next", "SELECT nextval('audit_id_seq')"});
  reaches.push_back({"audit_id_seq_Set", "SELECT setval('audit_id_seq', 1)"});
  for (const site_functions::Function& function : site_functions::Functions()) {
    if (function.role == site_functions::Role::Menu) continue;
    std::string call = "SELECT " + std::string(function.name) + "(";
    std::string_view arguments = function.arguments;
    for (bool first = true; !arguments.empty(); first = false) {
      const std::size_t end = std::min(arguments.find(", "), arguments.size());
      call += (first ? "NULL::" : ", NULL::") + std::string(arguments.substr(0, end));
      arguments.remove_prefix(std::min(end + 2, arguments.size()));
    }
    reaches.push_back({"function_" + std::string(function.name), call + ")"});
  }
  return reaches;
}

class WorkstationReachTest : public ::testing::TestWithParam<Reach>, protected SiteStore {
 protected:
  void SetUp() override { MakeStore(); }
};

TEST_P(WorkstationReachTest, IsRefused) {
  const SqlAnswer answer = Workstation().Run(GetParam().sql);
  EXPECT_EQ(answer.state, kPermissionDenied) << answer.error;
  EXPECT_THAT(answer.rows, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Schema, WorkstationReachTest,
                         ::testing::ValuesIn(EverythingButTheWorkstationsFunctions()),
                         test_support::RowName);

// The table of cases above covers the whole schema: its tables, its one sequence, its functions.
TEST_F(SiteStoreTest, TheSchemaHoldsNothingButTheProgramsTablesSequenceAndFunctions) {
  std::vector<std::string> tables(server_schema::Tables().begin(), server_schema::Tables().end());
  const SqlAnswer relations = Superuser().Run(
      "SELECT relname, relkind FROM pg_class WHERE relnamespace = current_schema()::regnamespace"
      " AND relkind IN ('r', 'S', 'v', 'm', 'f', 'p') ORDER BY relname");
  ASSERT_TRUE(relations.Ok()) << relations.error;
  std::vector<std::string> found_tables;
  std::vector<std::string> sequences;
  for (const std::vector<SqlValue>& row : relations.rows) {
    (row[1] == "S" ? sequences : found_tables).push_back(*row[0]);
  }
  EXPECT_EQ(found_tables, tables);
  EXPECT_THAT(sequences, ElementsAre("audit_id_seq"));
  std::vector<std::string> functions;
  for (const site_functions::Function& function : site_functions::Functions()) {
    functions.emplace_back(function.name);
  }
  const SqlAnswer found = Superuser().Run(
      "SELECT proname FROM pg_proc WHERE pronamespace = current_schema()::regnamespace");
  ASSERT_TRUE(found.Ok()) << found.error;
  std::vector<std::string> found_functions;
  for (const std::vector<SqlValue>& row : found.rows) found_functions.push_back(*row[0]);
  EXPECT_THAT(found_functions, UnorderedElementsAreArray(functions));
}

TEST_F(SiteStoreTest, EveryFunctionRunsAsTheOwnerWithItsOwnSearchPathAndNoneIsPublic) {
  const SqlAnswer functions = Superuser().Run(
      "SELECT proname, prosecdef, pg_get_userbyid(proowner), array_to_string(proconfig, ';'),"
      " has_function_privilege('public', oid, 'EXECUTE')"
      " FROM pg_proc WHERE pronamespace = current_schema()::regnamespace ORDER BY proname");
  ASSERT_TRUE(functions.Ok()) << functions.error;
  ASSERT_EQ(functions.rows.size(), site_functions::Functions().size());
  for (const std::vector<SqlValue>& row : functions.rows) {
    EXPECT_EQ(row[1], "t") << *row[0];
    EXPECT_EQ(row[2], "tobri_owner") << *row[0];
    EXPECT_EQ(row[3], "search_path=pg_catalog, pg_temp") << *row[0];
    EXPECT_EQ(row[4], "f") << *row[0];
  }
  EXPECT_EQ(Superuser().One("SELECT pg_get_userbyid(nspowner) FROM pg_namespace"
                            " WHERE oid = current_schema()::regnamespace"),
            "tobri_owner");
  EXPECT_EQ(Count("SELECT count(*) FROM pg_class WHERE relnamespace ="
                  " current_schema()::regnamespace AND relowner <> 'tobri_owner'::regrole"
                  " AND relkind IN ('r', 'S')"),
            0);
}

// --- The login ----------------------------------------------------------------------------------

TEST_F(SiteStoreTest, ARightProofIsAcceptedWithASignatureThatVerifiesAndATicket) {
  const BegunLogin begun = BeginLogin(Workstation(), "admin", "01", "NOMINA", "ADM", "caja-3");
  EXPECT_EQ(begun.wait_seconds, 0);
  EXPECT_EQ(begun.parameters, ParametersOf(HashCost::TestOnly)) << "admin's own keys' cost";
  const LoginProof proof = testing::ProveLogin(kAdminPassword, begun);
  const FinishedLogin finished =
      FinishLogin(Workstation(), begun.server_nonce, proof.client_nonce, proof.proof);
  ASSERT_TRUE(finished.answer.Ok()) << finished.answer.error;
  ASSERT_TRUE(finished.accepted);
  LoginKey salted{};
  std::copy(proof.salted_password.begin(), proof.salted_password.end(), salted.begin());
  EXPECT_TRUE(ServerSignatureMatches(salted, proof.auth_message, finished.server_signature));
  EXPECT_FALSE(ServerSignatureMatches(salted, proof.auth_message + "x", finished.server_signature));
  EXPECT_EQ(finished.ticket.size(), 32u);
  EXPECT_THAT(finished.values, ElementsAre("Vestana Demo S.A.", "900123456-7", "/data/01",
                                           "/lib/01", "500", "T", "0", "1.0 Demo", "H"));
  EXPECT_THAT(LastTrailEntry(), ElementsAre("login accepted", "admin", "01", "NOMINA", "caja-3",
                                            "admin", "session tobri_ws from local"));
  EXPECT_EQ(
      Count("SELECT count(*) FROM tickets WHERE ticket_hash = public.digest($1::bytea, 'sha256')",
            {Hex(finished.ticket)}),
      1)
      << "the store keeps the ticket's digest";
  EXPECT_EQ(
      Count("SELECT count(*) FROM tickets WHERE ticket_hash = $1::bytea", {Hex(finished.ticket)}),
      0)
      << "and never the ticket itself";
  EXPECT_EQ(Count("SELECT count(*) FROM login_attempts"), 0) << "the attempt is taken";
}

// An accepted login clears the name's refusals, as the program's own login does.
TEST_F(SiteStoreTest, AnAcceptedLoginClearsTheNamesRefusals) {
  Superuser().Run("INSERT INTO refused_logins (user_name, at) VALUES ('admin', 1), ('clerk', 1)");
  testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM");
  EXPECT_EQ(Refusals("admin"), 0);
  EXPECT_EQ(Refusals("clerk"), 1);
}

// A refusal counted on the server takes the name's refusals outside the window with it.
TEST_F(SiteStoreTest, ARefusalTakesTheNamesRefusalsOutsideTheWindowWithIt) {
  Superuser().Run(
      "INSERT INTO refused_logins (user_name, at) VALUES ('admin', 1), ('clerk', 1),"
      " ('admin', extract(epoch FROM now())::bigint)");
  const testing::BegunLogin begun =
      testing::BeginLogin(Workstation(), "admin", "01", "NOMINA", "ADM", "caja-3");
  const testing::LoginProof proof = testing::ProveLogin("not the password", begun);
  ASSERT_FALSE(
      testing::FinishLogin(Workstation(), begun.server_nonce, proof.client_nonce, proof.proof)
          .accepted);
  EXPECT_EQ(Refusals("admin"), 2) << "the one within the window and the new one";
  EXPECT_EQ(Refusals("clerk"), 1) << "another name's are left for its own next refusal";
}

// Each way a login fails: how it is tried, and the name its refusal is counted for.
struct FailedLogin {
  const char* name;
  std::function<FinishedLogin(SiteSession& workstation)> attempt;
  const char* counted;
  std::vector<SqlValue> trail;  // the trail's entry, as LastTrailEntry reads it
  // What the superuser puts in the store before the attempt, if anything.
  std::vector<std::string> before = {};
};

FinishedLogin Attempt(SiteSession& workstation, std::string_view user, std::string_view company,
                      std::string_view application, std::string_view group,
                      std::string_view password) {
  const BegunLogin begun = BeginLogin(workstation, user, company, application, group, "caja-3");
  const LoginProof proof = testing::ProveLogin(password, begun);
  return FinishLogin(workstation, begun.server_nonce, proof.client_nonce, proof.proof);
}

std::vector<SqlValue> Refused(const char* user, const char* company, const char* application) {
  return {"login refused", user, company, application, "caja-3", "", "session tobri_ws from local"};
}

class FailedLoginTest : public ::testing::TestWithParam<FailedLogin>, protected SiteStore {
 protected:
  void SetUp() override { MakeStore(); }
};

TEST_P(FailedLoginTest, IsRefusedCountedAndInTheTrail) {
  for (const std::string& sql : GetParam().before) ASSERT_TRUE(Superuser().Run(sql).Ok()) << sql;
  const long long before = Refusals(GetParam().counted);
  const FinishedLogin finished = GetParam().attempt(Workstation());
  ASSERT_TRUE(finished.answer.Ok()) << finished.answer.error;
  ASSERT_EQ(finished.answer.rows.size(), 1u);
  EXPECT_EQ(finished.answer.rows[0][0], "f");
  for (std::size_t column = 1; column < finished.answer.rows[0].size(); ++column) {
    EXPECT_FALSE(finished.answer.rows[0][column]) << "column " << column << " answers nothing";
  }
  EXPECT_EQ(Refusals(GetParam().counted), before + 1);
  EXPECT_EQ(LastTrailEntry(), GetParam().trail);
}

INSTANTIATE_TEST_SUITE_P(
    Logins, FailedLoginTest,
    ::testing::Values(
        FailedLogin{"WrongPassword",
                    [](SiteSession& workstation) {
                      return Attempt(workstation, "admin", "01", "NOMINA", "ADM", "s3cret-adm");
                    },
                    "admin", Refused("admin", "01", "NOMINA")},
        FailedLogin{"ProofForAnotherNonce",
                    [](SiteSession& workstation) {
                      const BegunLogin first =
                          BeginLogin(workstation, "admin", "01", "NOMINA", "ADM", "caja-3");
                      const BegunLogin second =
                          BeginLogin(workstation, "admin", "01", "NOMINA", "ADM", "caja-3");
                      const LoginProof proof = testing::ProveLogin(kAdminPassword, first);
                      return FinishLogin(workstation, second.server_nonce, proof.client_nonce,
                                         proof.proof);
                    },
                    "admin", Refused("admin", "01", "NOMINA")},
        // The nonce was taken by the first use, so the replay names nobody.
        FailedLogin{"ReplayedNonceAndProof",
                    [](SiteSession& workstation) {
                      const BegunLogin begun =
                          BeginLogin(workstation, "admin", "01", "NOMINA", "ADM", "caja-3");
                      const LoginProof proof = testing::ProveLogin(kAdminPassword, begun);
                      EXPECT_TRUE(FinishLogin(workstation, begun.server_nonce, proof.client_nonce,
                                              proof.proof)
                                      .accepted);
                      return FinishLogin(workstation, begun.server_nonce, proof.client_nonce,
                                         proof.proof);
                    },
                    "",
                    {"login refused", "", "", "", "", "", "session tobri_ws from local"}},
        // Six refusals past a count of one: the next login waits 30 seconds.
        FailedLogin{"ProofBeforeTheWaitIsOver",
                    [](SiteSession& workstation) {
                      const BegunLogin begun =
                          BeginLogin(workstation, "admin", "01", "NOMINA", "ADM", "caja-3");
                      EXPECT_EQ(begun.wait_seconds, 30);
                      const LoginProof proof = testing::ProveLogin(kAdminPassword, begun);
                      return FinishLogin(workstation, begun.server_nonce, proof.client_nonce,
                                         proof.proof);
                    },
                    "admin",
                    Refused("admin", "01", "NOMINA"),
                    {"INSERT INTO policy VALUES ('throttle_refusals', 1)",
                     "INSERT INTO refused_logins SELECT 'admin', extract(epoch FROM now())::bigint"
                     " FROM generate_series(1, 6)"}},
        FailedLogin{"ClientNonceOfSixteenBytes",
                    [](SiteSession& workstation) {
                      const BegunLogin begun =
                          BeginLogin(workstation, "admin", "01", "NOMINA", "ADM", "caja-3");
                      const std::string nonce = RandomBytes(16);
                      const std::optional<LoginKey> salted =
                          SaltPassword(kAdminPassword, begun.salt, begun.parameters);
                      const LoginKey proof =
                          ClientProof(*salted, AuthMessage(nonce, begun.server_nonce));
                      return FinishLogin(workstation, begun.server_nonce, nonce, BytesOf(proof));
                    },
                    "admin", Refused("admin", "01", "NOMINA")},
        FailedLogin{"UnknownUser",
                    [](SiteSession& workstation) {
                      return Attempt(workstation, "nadie", "01", "NOMINA", "ADM", kAdminPassword);
                    },
                    "nadie", Refused("nadie", "01", "NOMINA")},
        FailedLogin{"CompanyNotAllowed",
                    [](SiteSession& workstation) {
                      return Attempt(workstation, "admin", "02", "NOMINA", "ADM", kAdminPassword);
                    },
                    "admin", Refused("admin", "02", "NOMINA")},
        FailedLogin{"GroupNotTheUsers",
                    [](SiteSession& workstation) {
                      return Attempt(workstation, "admin", "01", "NOMINA", "USR", kAdminPassword);
                    },
                    "admin", Refused("admin", "01", "NOMINA")},
        FailedLogin{"UnknownApplication",
                    [](SiteSession& workstation) {
                      return Attempt(workstation, "admin", "01", "OTRA", "ADM", kAdminPassword);
                    },
                    "admin", Refused("admin", "01", "OTRA")}),
    test_support::RowName);

TEST_F(SiteStoreTest, KnownAndUnknownNamesBeginAlike) {
  const BegunLogin known = BeginLogin(Workstation(), "admin", "01", "NOMINA", "ADM", "caja-3");
  const BegunLogin unknown = BeginLogin(Workstation(), "nadie", "01", "NOMINA", "ADM", "caja-3");
  const BegunLogin again = BeginLogin(Workstation(), "nadie  ", "02", "OTRA", "X", "caja-9");
  const BegunLogin other = BeginLogin(Workstation(), "ninguno", "01", "NOMINA", "ADM", "caja-3");
  for (const BegunLogin* begun : {&known, &unknown, &again, &other}) {
    EXPECT_EQ(begun->salt.size(), 16u);
    EXPECT_EQ(begun->server_nonce.size(), 32u);
    EXPECT_EQ(begun->wait_seconds, 0);
  }
  EXPECT_EQ(unknown.parameters, ParametersOf(HashCost::Interactive));
  EXPECT_EQ(unknown.salt, again.salt) << "an unknown name keeps its salt, as a known one does";
  EXPECT_NE(unknown.salt, other.salt);
  EXPECT_NE(unknown.server_nonce, again.server_nonce);
  EXPECT_EQ(Superuser().One("SELECT salt FROM login_keys WHERE user_name = 'admin'"),
            Hex(known.salt));
}

// --- Tickets ----------------------------------------------------------------------------------

// A request that takes a ticket first, written with $1 for it.
struct TicketRequest {
  const char* name;
  const char* sql;
};

enum class BadTicket { None, Unknown, Expired };

std::string BadTicketName(
    const ::testing::TestParamInfo<std::tuple<BadTicket, TicketRequest>>& info) {
  const BadTicket kind = std::get<0>(info.param);
  return std::string(std::get<1>(info.param).name) + (kind == BadTicket::None ? "_NoTicket"
                                                      : kind == BadTicket::Unknown
                                                          ? "_UnknownTicket"
                                                          : "_ExpiredTicket");
}

class BadTicketTest : public ::testing::TestWithParam<std::tuple<BadTicket, TicketRequest>>,
                      protected SiteStore {
 protected:
  void SetUp() override { MakeStore(); }
};

TEST_P(BadTicketTest, GrantsNothing) {
  SqlValue ticket;
  switch (std::get<0>(GetParam())) {
    case BadTicket::None:
      break;
    case BadTicket::Unknown:
      ticket = Hex(RandomBytes(32));
      break;
    case BadTicket::Expired:
      ticket = Hex(testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM"));
      ASSERT_TRUE(Superuser().Run("UPDATE tickets SET expires = 0").Ok());
      break;
  }
  const long long trail = Count("SELECT count(*) FROM audit");
  const SqlAnswer answer = Workstation().Run(std::get<1>(GetParam()).sql, {ticket});
  EXPECT_EQ(answer.state, kNoValidTicket) << answer.error;
  EXPECT_EQ(answer.error, "no valid ticket");
  EXPECT_EQ(Count("SELECT count(*) FROM audit"), trail);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, BadTicketTest,
    ::testing::Combine(
        ::testing::Values(BadTicket::None, BadTicket::Unknown, BadTicket::Expired),
        ::testing::Values(
            TicketRequest{"GrantOf", "SELECT * FROM grant_of($1, 'NOMINA', 'TOBRI:FRAME')"},
            TicketRequest{"UserGrants", "SELECT * FROM user_grants($1, 'NOMINA')"},
            TicketRequest{"RulesFlag", "SELECT rules_flag($1, 'NOMINA', 'TOBRI:TREEAPP')"},
            TicketRequest{"RulesFlags", "SELECT * FROM rules_flags($1, 'NOMINA')"},
            TicketRequest{"ControlRule",
                          "SELECT * FROM control_rule($1, 'NOMINA', 'TOBRI:TREEAPP', '?Boton1')"},
            TicketRequest{"ControlRules",
                          "SELECT * FROM control_rules($1, 'NOMINA', 'TOBRI:TREEAPP')"},
            TicketRequest{"RenewLoginKeys",
                          "SELECT renew_login_keys($1, NULL, NULL, NULL, NULL, NULL)"},
            TicketRequest{"DefinitionGroups", "SELECT * FROM definition_groups($1)"},
            TicketRequest{"ProcedureGrants",
                          "SELECT * FROM procedure_grants($1, 'NOMINA', 'TOBRI:FRAME')"},
            TicketRequest{"ProcedureControlRules",
                          "SELECT * FROM procedure_control_rules($1, 'NOMINA', 'TOBRI:TREEAPP')"},
            TicketRequest{"SaveDefinition",
                          "SELECT save_definition($1, 'NOMINA', 'Tobri:TreeApp', '0',"
                          " '{}', '{}', '{}', '{}')"},
            TicketRequest{"RegisterProcedure",
                          "SELECT register_procedure($1, 'NOMINA', 'Tobri:Nuevo', 'Tobri_Nuevo',"
                          " 'TOBRI')"})),
    BadTicketName);

TEST_F(SiteStoreTest, ATicketAnswersOnlyForItsOwnUser) {
  const SqlValue admin =
      Hex(testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM"));
  const SqlValue clerk =
      Hex(testing::TicketOf(Workstation(), "clerk", kClerkPassword, "01", "USR"));
  const auto rows = [this](const std::string& sql, const SqlValue& ticket) {
    const SqlAnswer answer = Workstation().Run(sql, {ticket});
    EXPECT_TRUE(answer.Ok()) << answer.error << " in " << sql;
    return answer.rows;
  };
  using Rows = std::vector<std::vector<SqlValue>>;
  const std::string frame = "SELECT * FROM grant_of($1, 'NOMINA', 'TOBRI:FRAME')";
  EXPECT_EQ(rows(frame, admin), (Rows{{"1", "2", "3", "4"}}));
  EXPECT_THAT(rows(frame, clerk), IsEmpty()) << "another user's grant";
  EXPECT_EQ(rows("SELECT * FROM user_grants($1, 'NOMINA')", clerk),
            (Rows{{"TOBRI:TREEAPP", "0", "0", "0", "0"}}));
  EXPECT_EQ(rows("SELECT * FROM user_grants($1, 'NOMINA')", admin),
            (Rows{{"KEV045", "1", "1", "1", "1"}, {"TOBRI:FRAME", "1", "2", "3", "4"}}));
  const std::string rule = "SELECT * FROM control_rule($1, 'NOMINA', 'TOBRI:TREEAPP', '?Boton1')";
  EXPECT_EQ(rows(rule, clerk), (Rows{{"1", "D"}})) << "the rule of clerk's group";
  EXPECT_THAT(rows(rule, admin), IsEmpty()) << "admin's group has none";
  EXPECT_EQ(rows("SELECT * FROM control_rules($1, 'NOMINA', 'TOBRI:TREEAPP')", clerk),
            (Rows{{"?Boton1", "1", "D"}}));
  EXPECT_EQ(rows("SELECT rules_flag($1, 'NOMINA', 'TOBRI:TREEAPP')", clerk), (Rows{{"1"}}));
  EXPECT_EQ(rows("SELECT rules_flag($1, 'NOMINA', 'TOBRI:FRAME')", clerk), (Rows{{SqlValue()}}));
  EXPECT_EQ(rows("SELECT * FROM rules_flags($1, 'NOMINA')", admin), (Rows{{"TOBRI:TREEAPP", "1"}}));
}

TEST_F(SiteStoreTest, RenewedKeysReplaceTheTicketUsersOwnAndLogInAtTheirCost) {
  const SqlValue ticket =
      Hex(testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM"));
  std::optional<LoginKeys> keys = MakeLoginKeys(kAdminPassword, HashCost::Interactive);
  ASSERT_TRUE(keys);
  const std::string clerk_keys =
      Superuser().One("SELECT stored_key FROM login_keys WHERE user_name = 'clerk'");
  const auto renew = [&](const std::string& salt) {
    return Workstation().Run("SELECT renew_login_keys($1, $2, $3, $4, $5, $6)",
                             {ticket, Hex(salt), std::to_string(keys->parameters.passes),
                              std::to_string(keys->parameters.memory_kib),
                              Hex(BytesOf(keys->stored_key)), Hex(BytesOf(keys->server_key))});
  };
  const SqlAnswer short_salt = renew("salt");
  EXPECT_EQ(short_salt.state, "22023") << short_salt.error;
  const SqlAnswer renewed = renew(keys->salt);
  ASSERT_TRUE(renewed.Ok()) << renewed.error;

  const BegunLogin begun = BeginLogin(Workstation(), "admin", "01", "NOMINA", "ADM", "caja-3");
  EXPECT_EQ(begun.salt, keys->salt);
  EXPECT_EQ(begun.parameters, ParametersOf(HashCost::Interactive));
  const LoginProof proof = testing::ProveLogin(kAdminPassword, begun);
  EXPECT_TRUE(
      FinishLogin(Workstation(), begun.server_nonce, proof.client_nonce, proof.proof).accepted);
  EXPECT_EQ(Superuser().One("SELECT stored_key FROM login_keys WHERE user_name = 'clerk'"),
            clerk_keys);
  Wipe(*keys);
}

// --- The security definition ------------------------------------------------------------------

TEST_F(SiteStoreTest, AUserWithoutTheDefinitionsGrantIsRefusedAndChangesNothing) {
  const SqlValue clerk =
      Hex(testing::TicketOf(Workstation(), "clerk", kClerkPassword, "01", "USR"));
  const std::string state =
      "SELECT (SELECT string_agg(flag, ',' ORDER BY procedure_key) FROM procedure_rules) || ';' ||"
      " (SELECT string_agg(control || restriction || visibility, ',' ORDER BY control)"
      " FROM control_rules) || ';' || (SELECT count(*) FROM audit)";
  const std::string before = Superuser().One(state);
  for (const std::string& request :
       {std::string("SELECT save_definition($1, 'NOMINA', 'Tobri:TreeApp', '0',"
                    " '{?Boton1,?Boton2}', '{USR,USR}', '{\"\",2}', '{\"\",\"\"}')"),
        std::string("SELECT register_procedure($1, 'NOMINA', 'Tobri:Nuevo', 'Tobri_Nuevo',"
                    " 'TOBRI')"),
        std::string("SELECT * FROM definition_groups($1)"),
        std::string("SELECT * FROM procedure_grants($1, 'NOMINA', 'TOBRI:FRAME')"),
        std::string("SELECT * FROM procedure_control_rules($1, 'NOMINA', 'TOBRI:TREEAPP')")}) {
    const SqlAnswer answer = Workstation().Run(request, {clerk});
    EXPECT_EQ(answer.state, kPermissionDenied) << request;
    EXPECT_EQ(answer.error, "not allowed") << request;
  }
  EXPECT_EQ(Superuser().One(state), before);
}

TEST_F(SiteStoreTest, TheDefinitionIsReadAndSavedWholeWithItsTrailEntry) {
  const SqlValue admin =
      Hex(testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM"));
  using Rows = std::vector<std::vector<SqlValue>>;
  const auto rows = [this, &admin](const std::string& sql) {
    const SqlAnswer answer = Workstation().Run(sql, {admin});
    EXPECT_TRUE(answer.Ok()) << answer.error << " in " << sql;
    return answer.rows;
  };
  EXPECT_EQ(rows("SELECT * FROM definition_groups($1)"), (Rows{{"ADM"}, {"USR"}}));
  EXPECT_EQ(rows("SELECT * FROM procedure_grants($1, 'NOMINA', 'TOBRI:TREEAPP')"),
            (Rows{{"clerk", "0", "0", "0", "0"}}));
  rows(
      "SELECT save_definition($1, 'NOMINA', 'Tobri:TreeApp  ', '0', '{?Boton1,?Boton2}',"
      " '{USR,ADM}', '{\"\",2}', '{\"\",\"\"}')");
  EXPECT_EQ(rows("SELECT * FROM procedure_control_rules($1, 'NOMINA', 'TOBRI:TREEAPP')"),
            (Rows{{"ADM", "?Boton2", "2", ""}}));
  EXPECT_EQ(
      Superuser().One("SELECT flag FROM procedure_rules WHERE procedure_key = 'TOBRI:TREEAPP'"),
      "0");
  EXPECT_THAT(LastTrailEntry(),
              ElementsAre("definition saved", "", "", "", "local", "admin",
                          "NOMINA Tobri:TreeApp flag 0; ?Boton1 USR removed; ?Boton2 ADM 2"));

  // A refused rule takes the whole save back with it.
  const long long trail = Count("SELECT count(*) FROM audit");
  const SqlAnswer refused = Workstation().Run(
      "SELECT save_definition($1, 'NOMINA', 'Tobri:TreeApp', '1', '{?Boton3,?Boton4}',"
      " '{USR,USR}', '{1,22}', '{\"\",\"\"}')",
      {admin});
  EXPECT_EQ(refused.state, "22023") << refused.error;
  EXPECT_EQ(
      Superuser().One("SELECT flag FROM procedure_rules WHERE procedure_key = 'TOBRI:TREEAPP'"),
      "0");
  EXPECT_EQ(Count("SELECT count(*) FROM control_rules WHERE control = '?Boton3'"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM audit"), trail);
}

TEST_F(SiteStoreTest, AProcedureIsRegisteredOnceUnderTheProgramsFoldedKey) {
  const SqlValue admin =
      Hex(testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM"));
  // "Nómina" in Windows-1252, as the connection speaks it: the key folds its accented letter too.
  const std::string procedure = "Tobri:N\xF3mina";
  const std::string request =
      "SELECT register_procedure($1, 'NOMINA', $2, 'Tobri_N\xF3mina', 'TOBRI')";
  SiteSession workstation(place_->ConnectionStringAs(SiteRole::Workstation) +
                          " client_encoding=WIN1252");
  EXPECT_EQ(workstation.One(request, {admin, procedure}), "t");
  EXPECT_EQ(workstation.One(request, {admin, procedure + "  "}), "f");
  EXPECT_EQ(Superuser().One("SELECT procedure_key FROM procedures"), "TOBRI:N\xC3\x93MINA");
  EXPECT_EQ(Count("SELECT count(*) FROM audit WHERE event = 'procedure registered'"), 1);
  EXPECT_THAT(LastTrailEntry(), ElementsAre("procedure registered", "", "", "", "local", "admin",
                                            "NOMINA Tobri:N\xC3\xB3mina as Tobri_N\xC3\xB3mina"
                                            " by TOBRI"));
}

// --- The trail -------------------------------------------------------------------------------

TEST_F(SiteStoreTest, TheTrailRefusesChangesEvenToItsOwnerAndIsPrunedByTheAdministrators) {
  testing::TicketOf(Workstation(), "admin", kAdminPassword, "01", "ADM");
  const long long entries = Count("SELECT count(*) FROM audit");
  ASSERT_GT(entries, 0);
  for (const char* change :
       {"UPDATE audit SET detail = ''", "DELETE FROM audit", "TRUNCATE audit"}) {
    ASSERT_TRUE(Superuser().Run("SET ROLE tobri_owner").Ok());
    const SqlAnswer answer = Superuser().Run(change);
    EXPECT_EQ(answer.state, kPermissionDenied) << change << ": " << answer.error;
    ASSERT_TRUE(Superuser().Run("RESET ROLE").Ok());
  }
  const SqlAnswer direct = Administrator().Run("DELETE FROM audit");
  EXPECT_EQ(direct.state, kPermissionDenied) << direct.error;
  EXPECT_EQ(Count("SELECT count(*) FROM audit"), entries);

  EXPECT_EQ(Administrator().One("SELECT prune_audit('2000-01-01')"), "0");
  EXPECT_EQ(Administrator().One("SELECT prune_audit('9999-12-31')"), std::to_string(entries));
  EXPECT_EQ(Count("SELECT count(*) FROM audit"), 0);
  ASSERT_TRUE(Superuser().Run("SET ROLE tobri_owner").Ok());
  const SqlAnswer after = Superuser().Run("DELETE FROM audit");
  EXPECT_EQ(after.state, kPermissionDenied) << "the trigger stands again after the prune";
  ASSERT_TRUE(Superuser().Run("RESET ROLE").Ok());
}

// --- The administrators' role through the program's own store --------------------------------

TEST_F(SiteStoreTest, TheAdministratorsRoleKeepsTheStoreThroughTheProgram) {
  OpenedStore opened =
      SecurityStore::OpenOnServer(place_->ConnectionStringAs(SiteRole::Administrator));
  ASSERT_TRUE(opened.Ok()) << opened.Error();
  SecurityStore& store = *opened.Value();
  store.SetClock(testing::ClockThatDoesNotWait());
  ASSERT_TRUE(store.AddUser({"dora", "USR"}, "clave dora", HashCost::TestOnly).Ok());
  ASSERT_TRUE(store.AllowCompany("dora", "01").Ok());
  EXPECT_TRUE(store.VerifyLogin("dora", "clave dora", "01", "USR", "NOMINA"));
  testing::TicketOf(Workstation(), "dora", "clave dora", "01", "USR");
  long long removed = 0;
  ASSERT_TRUE(store.PruneAudit("9999-12-31", removed).Ok());
  EXPECT_GE(removed, 2) << "both logins' entries";
  std::vector<std::string> findings{"left from before"};
  ASSERT_TRUE(store.CheckWhole(findings).Ok());
  EXPECT_THAT(findings, IsEmpty());

  // The workstations' role opens the store to call its functions, and lists nothing of its tables.
  const OpenedStore workstation =
      SecurityStore::OpenOnServer(place_->ConnectionStringAs(SiteRole::Workstation));
  ASSERT_TRUE(workstation.Ok()) << workstation.Error();
  std::vector<UserEntry> users;
  EXPECT_FALSE(workstation.Value()->ListUsers(users).Ok());
  EXPECT_THAT(users, IsEmpty());
}

}  // namespace
}  // namespace kev55
