#include "suite/kev55/tests/site_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "suite/kev55/store/login_proof.h"

namespace kev55::testing {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Hex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "\\x";
  for (const char c : bytes) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0x0F];
  }
  return hex;
}

std::string FromHex(const SqlValue& hex) {
  std::string bytes;
  if (!hex) return bytes;
  EXPECT_TRUE(hex->starts_with("\\x")) << *hex;
  for (std::size_t i = 2; i + 1 < hex->size(); i += 2) {
    bytes += static_cast<char>(HexDigit((*hex)[i]) << 4 | HexDigit((*hex)[i + 1]));
  }
  return bytes;
}

SiteSession::SiteSession(const std::string& connection_string)
    : connection_(PQconnectdb(connection_string.c_str())) {
  EXPECT_EQ(PQstatus(connection_), CONNECTION_OK) << PQerrorMessage(connection_);
  EXPECT_TRUE(Run("SET bytea_output = 'hex'").Ok());
}

SiteSession::~SiteSession() { PQfinish(connection_); }

SqlAnswer SiteSession::Run(const std::string& sql, const std::vector<SqlValue>& parameters) {
  std::vector<const char*> values;
  for (const SqlValue& parameter : parameters) {
    values.push_back(parameter ? parameter->c_str() : nullptr);
  }
  PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                  nullptr, values.data(), nullptr, nullptr, 0);
  SqlAnswer answer;
  const ExecStatusType status = PQresultStatus(result);
  if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
    for (int row = 0; row < PQntuples(result); ++row) {
      std::vector<SqlValue>& values_of_row = answer.rows.emplace_back();
      for (int column = 0; column < PQnfields(result); ++column) {
        values_of_row.push_back(PQgetisnull(result, row, column)
                                    ? SqlValue()
                                    : SqlValue(PQgetvalue(result, row, column)));
      }
    }
  } else {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    answer.state = state != nullptr ? state : "?????";
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    answer.error = message != nullptr ? message : PQerrorMessage(connection_);
  }
  PQclear(result);
  return answer;
}

std::string SiteSession::One(const std::string& sql, const std::vector<SqlValue>& parameters) {
  const SqlAnswer answer = Run(sql, parameters);
  EXPECT_TRUE(answer.Ok()) << answer.error << " in " << sql;
  if (answer.rows.empty() || answer.rows[0].empty() || !answer.rows[0][0]) {
    ADD_FAILURE() << "no value from " << sql;
    return {};
  }
  return *answer.rows[0][0];
}

BegunLogin BeginLogin(SiteSession& session, std::string_view user, std::string_view company,
                      std::string_view application, std::string_view group, std::string_view host) {
  const SqlAnswer answer = session.Run(
      "SELECT salt, passes, memory_kib, server_nonce, wait_seconds"
      " FROM begin_login($1, $2, $3, $4, $5)",
      {std::string(user), std::string(company), std::string(application), std::string(group),
       std::string(host)});
  BegunLogin begun;
  EXPECT_TRUE(answer.Ok()) << answer.error;
  if (!answer.Ok()) return begun;
  EXPECT_EQ(answer.rows.size(), 1u);
  if (answer.rows.size() != 1) return begun;
  const std::vector<SqlValue>& row = answer.rows[0];
  begun.salt = FromHex(row[0]);
  begun.parameters = {static_cast<std::uint32_t>(std::stoul(row[2].value_or("0"))),
                      static_cast<std::uint32_t>(std::stoul(row[1].value_or("0"))), 1};
  begun.server_nonce = FromHex(row[3]);
  begun.wait_seconds = std::stol(row[4].value_or("-1"));
  return begun;
}

LoginProof ProveLogin(std::string_view password, const BegunLogin& begun) {
  LoginProof proof;
  proof.client_nonce = RandomBytes(kLoginNonceBytes);
  proof.auth_message = AuthMessage(proof.client_nonce, begun.server_nonce);
  const std::optional<LoginKey> salted = SaltPassword(password, begun.salt, begun.parameters);
  EXPECT_TRUE(salted) << "the password could not be salted";
  if (!salted) return proof;
  proof.salted_password = std::string(BytesOf(*salted));
  proof.proof = std::string(BytesOf(ClientProof(*salted, proof.auth_message)));
  return proof;
}

FinishedLogin FinishLogin(SiteSession& session, std::string_view server_nonce,
                          std::string_view client_nonce, std::string_view proof) {
  FinishedLogin finished;
  finished.answer = session.Run(
      "SELECT accepted, server_signature, ticket, company_name, nit, data_path, library_path,"
      " timer, title_style, wallpaper, version, hide_tree FROM finish_login($1, $2, $3)",
      {Hex(server_nonce), Hex(client_nonce), Hex(proof)});
  if (!finished.answer.Ok() || finished.answer.rows.size() != 1) return finished;
  const std::vector<SqlValue>& row = finished.answer.rows[0];
  finished.accepted = row[0] == "t";
  finished.server_signature = FromHex(row[1]);
  finished.ticket = FromHex(row[2]);
  finished.values.assign(row.begin() + 3, row.end());
  return finished;
}

std::string TicketOf(SiteSession& session, std::string_view user, std::string_view password,
                     std::string_view company, std::string_view group) {
  const BegunLogin begun = BeginLogin(session, user, company, "NOMINA", group, "ws");
  const LoginProof proof = ProveLogin(password, begun);
  const FinishedLogin finished =
      FinishLogin(session, begun.server_nonce, proof.client_nonce, proof.proof);
  EXPECT_TRUE(finished.accepted) << user << " " << finished.answer.error;
  return finished.ticket;
}

StoppedSessions::StoppedSessions(const std::string& connection_string,
                                 const std::string& application_name) {
  SiteSession other(connection_string);
  const SqlAnswer sessions =
      other.Run("SELECT pid FROM pg_stat_activity WHERE application_name = $1", {application_name});
  EXPECT_TRUE(sessions.Ok()) << sessions.error;
  EXPECT_FALSE(sessions.rows.empty()) << "no session is named " << application_name;
  for (const std::vector<SqlValue>& row : sessions.rows) {
    const int pid = std::stoi(row[0].value_or("0"));
    EXPECT_EQ(::kill(pid, SIGSTOP), 0) << "session " << pid;
    stopped_.push_back(pid);
  }
}

void StoppedSessions::Resume() {
  for (const int pid : stopped_) EXPECT_EQ(::kill(pid, SIGCONT), 0) << "session " << pid;
  stopped_.clear();
}

}  // namespace kev55::testing
