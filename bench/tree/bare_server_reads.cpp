/*
 * Times a fixed sequence of prepared statements on a libpq connection of its own. The constructor
 * connects and prepares five statements under short names; Run sends them by those names through
 * Execute, inside one transaction. Error has to be empty before Run is called, since a constructor
 * that stopped early leaves names unprepared.
 */
#include "bench/tree/bare_server_reads.h"

#include <chrono>
#include <iterator>
#include <string_view>

#include "bench/tree/bench_store.h"
#include "suite/kev55/server/server_connection.h"
#include "suite/kev55/store/lookup_steps.h"

namespace bench::tree {
namespace {

// The keys the opening sends: the tree window's procedure as the store keys it, and the controls
// whose rules it reads, for the login's group as the benchmark leaves it (none).
constexpr char kTreeKey[] = "TOBRI:TREEAPP";
constexpr const char* kRuledControls[] = {"?Button1", "?Button4", "?Button7", "?Button8",
                                          "?loc:find"};
constexpr char kGroup[] = "";

}  // namespace

BareServerReads::BareServerReads(const std::string& connection_string)
    : connection_(PQconnectdb(connection_string.c_str()), &PQfinish) {
  // A failed connection normally still yields a handle, which holds the message read here and
  // which connection_ later releases with PQfinish.
  if (PQstatus(connection_.get()) != CONNECTION_OK) {
    error_ = std::string("cannot connect to the server: ") + PQerrorMessage(connection_.get());
    return;
  }
  const struct {
    const char* name;
    std::string_view sql;
  } statements[] = {
      {"begin", "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"},
      {"commit", "COMMIT"},
      {"grant", kev55::kGrantLookup},
      {"rules_flag", kev55::kRulesFlagLookup},
      {"control_rule", kev55::kControlRuleLookup},
  };
  for (const auto& statement : statements) {
    int parameters = 0;
    const std::string text = kev55::ServerParameters(statement.sql, parameters);
    std::unique_ptr<PGresult, decltype(&PQclear)> prepared(
        PQprepare(connection_.get(), statement.name, text.c_str(), 0, nullptr), &PQclear);
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
      error_ = std::string("cannot prepare ") + statement.name + ": " +
               PQerrorMessage(connection_.get());
      return;
    }
  }
}

// Values go as null-terminated text. A query that finds no row still reports PGRES_TUPLES_OK, so a
// missing grant or rule counts as success here.
bool BareServerReads::Execute(const char* name, int count, const char* const* values) {
  std::unique_ptr<PGresult, decltype(&PQclear)> result(
      PQexecPrepared(connection_.get(), name, count, values, nullptr, nullptr, 0), &PQclear);
  const ExecStatusType status = PQresultStatus(result.get());
  return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

// As the opening sends them: the tree window's own grant and rules flag, the catalogue's grant for
// each option and its rules flag, then the control rules.
std::optional<double> BareServerReads::Run() {
  // The arrays below keep pointers into these strings, so both must live until the last Execute.
  const std::string user(kUser);
  const std::string application(kApplication);
  const char* tree[] = {user.c_str(), application.c_str(), kTreeKey};
  const char* flag[] = {application.c_str(), kTreeKey};
  const auto begin = std::chrono::steady_clock::now();
  bool done =
      Execute("begin", 0, nullptr) && Execute("grant", 3, tree) && Execute("rules_flag", 2, flag);
  for (std::string_view procedure : kCatalogueProcedures) {
    const std::string name(procedure);
    const char* values[] = {user.c_str(), application.c_str(), name.c_str()};
    // Once a call has failed, && skips the later ones, and Run gives nullopt rather than a time
    // for part of the sequence.
    done = done && Execute("grant", 3, values);
  }
  done = done && Execute("rules_flag", 2, flag);
  for (const char* control : kRuledControls) {
    const char* values[] = {application.c_str(), kTreeKey, control, kGroup};
    done = done && Execute("control_rule", 4, values);
  }
  done = done && Execute("commit", 0, nullptr);
  const auto end = std::chrono::steady_clock::now();
  if (!done) return std::nullopt;
  return std::chrono::duration<double>(end - begin).count();
}

// Must be kept in step with Run: begin, grant and rules flag make 3, then come 14 catalogue
// grants, the second flag, 5 control rules and commit, 24 in all.
int BareServerReads::RoundTrips() {
  return 3 + static_cast<int>(kCatalogueProcedures.size()) + 1 + std::size(kRuledControls) + 1;
}

}  // namespace bench::tree
