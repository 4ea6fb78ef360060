#include "suite/kev55/server/server_connection.h"

#include <poll.h>
#include <algorithm>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <vector>

#include "suite/kev55/server/schema_check.h"

namespace kev55 {
namespace {

// The server's type numbers of its whole-number columns: int8, int2, int4.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;

// A write transaction waits for a row lock as long as the file store waits for its lock
// (sqlite_hardening.cpp). Set for the transaction alone, so that the session keeps no state of the
// program's and a pooler may hand its server connection to another client after each transaction.
// A server that did not answer in time is not asked again for a while, so that the requests of a
// window's opening fail at once rather than each waiting out its own timeout.
constexpr std::chrono::milliseconds kPauseAfterTimeout{1000};

constexpr char kBeginWrite[] = "BEGIN; SET LOCAL lock_timeout = '2s'";

bool Succeeded(const PGresult* result) {
  const ExecStatusType status = Pq().PQresultStatus(result);
  return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The first line of libpq's message, which may run over several.
std::string FirstLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  if (const std::size_t end = text.find('\n'); end != std::string::npos) text.erase(end);
  return text.empty() ? "unknown error" : text;
}

// libpq's message on one line: a multi-host string's says what each host answered, a line each.
std::string EveryLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  while (!text.empty() && text.back() == '\n') text.pop_back();
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', end)) {
    text.replace(end, 1, "; ");
  }
  return text.empty() ? "unknown error" : text;
}

// A connection's failure carries no SQLSTATE: only the words tell a server that refused the login
// (a failed authentication, no rule of the server's for this client, a certificate it or libpq
// refused) from one that could not be reached.
bool RefusesTheLogin(std::string_view why) {
  for (const std::string_view words :
       {"authentication failed", "no pg_hba.conf entry", "certificate"}) {
    if (why.find(words) != std::string_view::npos) return true;
  }
  return false;
}

// The kind of the server's refusal by its SQLSTATE: lock not available, serialization failure,
// deadlock, a statement cancelled by its timeout; a read-only transaction; no privilege; disk full;
// a key that exists already; a damaged page or index; a table, column, function or object that
// does not exist.
EngineFault KindOf(std::string_view state) {
  if (state == "55P03" || state == "40001" || state == "40P01" || state == "57014") {
    return EngineFault::Locked;
  }
  if (state == "25006") return EngineFault::ReadOnly;
  if (state == "42501") return EngineFault::Denied;
  if (state == "53100") return EngineFault::Full;
  if (state == "23505") return EngineFault::Duplicate;
  if (state == "XX001" || state == "XX002") return EngineFault::Damaged;
  if (state == "42P01" || state == "42703" || state == "42883" || state == "42704") {
    return EngineFault::Mismatch;
  }
  return EngineFault::Failed;
}

// bytea in the text form the server reads whatever its settings: a backslash, "x" and two
// hexadecimal digits a byte.
std::string HexOfBytes(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex = "\\x";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

// The bytes of a bytea value in either text form the server may write (its bytea_output is the
// site's to choose); a value that is neither reads as no bytes.
std::string BytesOfText(const char* text) {
  std::size_t length = 0;
  unsigned char* bytes =
      Pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
  if (bytes == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(bytes), length);
  Pq().PQfreemem(bytes);
  return out;
}

// A statement of the store's, sent whole with its values each time it runs: nothing of it is kept
// by the session, so that a pooler in transaction mode may serve the connection.
class ServerStatement final : public PreparedStatement {
 public:
  ServerStatement(ServerConnection& connection, std::string sql, int parameters)
      : connection_(connection), sql_(std::move(sql)), values_(parameters) {
    pointers_.resize(values_.size());
  }

  ServerStatement(const ServerStatement&) = delete;
  ServerStatement& operator=(const ServerStatement&) = delete;

  int ParameterCount() const override { return static_cast<int>(values_.size()); }

  // The server's texts end at a zero byte, so a text that holds one is refused rather than cut.
  bool Bind(int parameter, std::string_view text) override {
    if (!Takes(parameter)) return false;
    if (text.find('\0') != std::string_view::npos) {
      KeepFailure(EngineStatus::Failed("the server takes no text that holds a zero byte",
                                       EngineFault::Value));
      return false;
    }
    values_[parameter - 1].assign(text);
    return true;
  }

  bool Bind(int parameter, long long number) override {
    if (!Takes(parameter)) return false;
    values_[parameter - 1] = std::to_string(number);
    return true;
  }

  // Sent as text, as every other value: bytea's hex form.
  bool BindBytes(int parameter, std::string_view bytes) override {
    if (parameter < 1 || parameter > ParameterCount()) return false;
    values_[parameter - 1] = HexOfBytes(bytes);
    return true;
  }

  StepResult Step() override {
    if (!result_) return Run();
    if (row_ + 1 < rows_) {
      ++row_;
      return StepResult::Row;
    }
    row_ = rows_;
    return StepResult::Done;
  }

  bool IsNull(int column) const override {
    return !OnRow() || Pq().PQgetisnull(result_.get(), row_, column);
  }

  bool IsInteger(int column) const override {
    if (IsNull(column)) return false;
    const Oid type = Pq().PQftype(result_.get(), column);
    return type == kInt8 || type == kInt2 || type == kInt4;
  }

  std::string Text(int column) const override {
    if (IsNull(column)) return {};
    return std::string(Pq().PQgetvalue(result_.get(), row_, column),
                       static_cast<std::size_t>(Pq().PQgetlength(result_.get(), row_, column)));
  }

  long long Number(int column) const override {
    if (IsNull(column)) return 0;
    const char* text = Pq().PQgetvalue(result_.get(), row_, column);
    const char* end = text + Pq().PQgetlength(result_.get(), row_, column);
    long long number = 0;
    std::from_chars(text, end, number);
    return number;
  }

  std::string Bytes(int column) const override {
    if (IsNull(column)) return {};
    return BytesOfText(Pq().PQgetvalue(result_.get(), row_, column));
  }

  void Reset() override {
    result_.reset();
    row_ = 0;
    rows_ = 0;
  }

 private:
  bool OnRow() const { return result_ && row_ < rows_; }

  bool Takes(int parameter) {
    if (parameter >= 1 && parameter <= ParameterCount()) return true;
    KeepFailure(EngineStatus::Failed("the statement has no parameter " + std::to_string(parameter),
                                     EngineFault::Value));
    return false;
  }

  StepResult Run() {
    for (std::size_t i = 0; i < values_.size(); ++i) pointers_[i] = values_[i].c_str();
    result_ = connection_.Execute(sql_, ParameterCount(), pointers_.data());
    switch (Pq().PQresultStatus(result_.get())) {
      case PGRES_TUPLES_OK:
        connection_.Ran(result_.get());
        rows_ = Pq().PQntuples(result_.get());
        row_ = 0;
        return rows_ > 0 ? StepResult::Row : StepResult::Done;
      case PGRES_COMMAND_OK:
        connection_.Ran(result_.get());
        return StepResult::Done;
      default:
        KeepFailure(connection_.FailureOf(result_.get()));
        return StepResult::Failed;
    }
  }

  ServerConnection& connection_;
  std::string sql_;
  std::vector<std::string> values_;
  std::vector<const char*> pointers_;
  ServerResult result_;
  int row_ = 0;
  int rows_ = 0;
};

// Denied when the string holds a password, Failed when it cannot be read, with the reason; done
// otherwise.
OpenStatus RefusedString(const std::string& connection_string) {
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(connection_string.c_str(), &error);
  if (options == nullptr) {
    std::string why = "its connection string cannot be read: " + FirstLine(error);
    Pq().PQfreemem(error);
    return OpenStatus::Failed(std::move(why), OpenFault::Failed);
  }
  bool has_password = false;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
        option->val[0] != '\0') {
      has_password = true;
    }
  }
  Pq().PQconninfoFree(options);
  if (!has_password) return OpenStatus::Done();
  return OpenStatus::Failed(
      "its connection string holds a password, which belongs in ~/.pgpass or the file "
      "PGPASSFILE names, never in a setting",
      OpenFault::Denied);
}

}  // namespace

std::string ConnectionStringShown(const std::string& connection_string) {
  if (std::string why; LoadLibpq(why) == nullptr)
    return "(a connection string that cannot be read)";
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(connection_string.c_str(), &error);
  Pq().PQfreemem(error);
  if (options == nullptr) return "(a connection string that cannot be read)";
  bool has_password = false;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    has_password |= option->val != nullptr && std::string_view(option->keyword) == "password";
  }
  if (!has_password) {
    Pq().PQconninfoFree(options);
    return connection_string;
  }
  std::string shown;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr) continue;
    const std::string_view keyword = option->keyword;
    if (!shown.empty()) shown += ' ';
    shown += std::string(keyword) + "=" + (keyword == "password" ? "***" : option->val);
  }
  Pq().PQconninfoFree(options);
  return shown;
}

rt::Result<ServerHandle, OpenFault> ReachServer(const std::string& connection_string) {
  if (std::string why; LoadLibpq(why) == nullptr) {
    return OpenStatus::Failed(std::move(why), OpenFault::Failed);
  }
  if (OpenStatus refused = RefusedString(connection_string); !refused.Ok()) return refused;
  // Later keywords override earlier ones: the string may set its own timeouts and keepalives, never
  // the encoding. The defaults notice a server that has gone away within seconds: a connection
  // made in 5, keepalives after 10 idle seconds, and unacknowledged data given up after 10.
  const char* keywords[] = {"connect_timeout",           "keepalives",
                            "keepalives_idle",           "keepalives_interval",
                            "keepalives_count",          "tcp_user_timeout",
                            "fallback_application_name", "dbname",
                            "client_encoding",           nullptr};
  const char* values[] = {
      "5", "1", "10", "5", "2", "10000", "tobri", connection_string.c_str(), "WIN1252", nullptr};
  ServerHandle handle(Pq().PQconnectdbParams(keywords, values, 1));
  PGconn* connection = handle.get();
  if (connection == nullptr) return OpenStatus::Failed("out of memory", OpenFault::Failed);
  if (Pq().PQstatus(connection) != CONNECTION_OK) {
    if (Pq().PQconnectionNeedsPassword(connection)) {
      return OpenStatus::Failed(
          "the server asks for a password that neither ~/.pgpass nor PGPASSFILE gives",
          OpenFault::Denied);
    }
    const std::string why = EveryLine(Pq().PQerrorMessage(connection));
    if (RefusesTheLogin(why)) {
      return OpenStatus::Failed("the server refuses the login: " + why, OpenFault::Denied);
    }
    return OpenStatus::Failed("the server cannot be reached: " + why, OpenFault::Unreachable);
  }
  if (Pq().PQsetnonblocking(connection, 1) != 0) {
    return OpenStatus::Failed(FirstLine(Pq().PQerrorMessage(connection)), OpenFault::Failed);
  }
  return handle;
}

ServerConnection::ServerConnection(ServerHandle handle, std::string connection_string,
                                   bool read_only)
    : handle_(std::move(handle)),
      connection_string_(std::move(connection_string)),
      read_only_(read_only) {}

Prepared ServerConnection::Prepare(std::string_view sql) {
  int parameters = 0;
  std::string text = ServerParameters(sql, parameters);
  return Statement(std::make_unique<ServerStatement>(*this, std::move(text), parameters));
}

std::string_view ServerConnection::BeginWrite() const { return kBeginWrite; }

void ServerConnection::SetRequestTimeout(std::chrono::milliseconds timeout) {
  request_timeout_ = timeout;
}

ServerResult ServerConnection::Execute(const std::string& sql, int count,
                                       const char* const* values) {
  // A transaction whose connection was lost is over: each request after it fails, as nothing of it
  // can be seen or saved any more, until it is ended, and only the request after its end makes the
  // connection again, so that no read of a snapshot comes from another state of the store.
  if (!handle_ && in_transaction_) {
    if (sql == "COMMIT" || sql == "ROLLBACK") in_transaction_ = false;
    return nullptr;
  }
  if (!Reconnected()) return nullptr;
  PGconn* connection = handle_.get();
  const int sent = count == 0 ? Pq().PQsendQuery(connection, sql.c_str())
                              : Pq().PQsendQueryParams(connection, sql.c_str(), count, nullptr,
                                                       values, nullptr, nullptr, 0);
  if (sent == 0) return LetGo(FirstLine(Pq().PQerrorMessage(connection)));
  using Clock = std::chrono::steady_clock;
  const bool bounded = request_timeout_.count() > 0;
  const Clock::time_point deadline = Clock::now() + request_timeout_;
  // Sends what libpq still holds, then reads until every result of the request is in, waiting on
  // the socket no longer than the request's time.
  const auto wait_for = [&](short events) {
    for (;;) {
      pollfd socket{Pq().PQsocket(connection), events, 0};
      const long long left =
          bounded ? std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                        .count()
                  : -1;
      if (bounded && left <= 0) return false;
      const int ready = poll(&socket, 1, bounded ? static_cast<int>(left) : -1);
      // A signal that stopped the wait is no answer and no timeout: the wait goes on.
      if (ready >= 0 || errno != EINTR) return ready > 0;
    }
  };
  int flushed = 0;
  // While the request is still going out, what the server sends meanwhile is read in, as libpq
  // asks, so that neither side waits for the other.
  while ((flushed = Pq().PQflush(connection)) == 1) {
    if (!wait_for(POLLOUT | POLLIN)) return LetGo(TimeoutReason(), kPauseAfterTimeout);
    if (Pq().PQconsumeInput(connection) == 0) {
      return LetGo(FirstLine(Pq().PQerrorMessage(connection)));
    }
  }
  if (flushed < 0) return LetGo(FirstLine(Pq().PQerrorMessage(connection)));
  ServerResult last;
  for (;;) {
    while (Pq().PQisBusy(connection)) {
      if (!wait_for(POLLIN)) return LetGo(TimeoutReason(), kPauseAfterTimeout);
      if (Pq().PQconsumeInput(connection) == 0) {
        return LetGo(FirstLine(Pq().PQerrorMessage(connection)));
      }
    }
    ServerResult next(Pq().PQgetResult(connection));
    if (!next) break;
    // A script's first failure is its answer: the server runs none of its commands after it.
    if (!last || Succeeded(last.get())) last = std::move(next);
  }
  if (Pq().PQstatus(connection) != CONNECTION_OK) {
    return LetGo(FirstLine(Pq().PQerrorMessage(connection)));
  }
  const PGTransactionStatusType transaction = Pq().PQtransactionStatus(connection);
  in_transaction_ = transaction == PQTRANS_INTRANS || transaction == PQTRANS_INERROR;
  return last;
}

std::string ServerConnection::TimeoutReason() const {
  return "the server did not answer within " +
         std::to_string(
             std::chrono::duration_cast<std::chrono::milliseconds>(request_timeout_).count()) +
         " ms";
}

ServerResult ServerConnection::LetGo(std::string why, std::chrono::milliseconds pause) {
  handle_.reset();
  lost_ = std::move(why);
  next_attempt_ = std::chrono::steady_clock::now() + pause;
  backoff_ = pause;
  return nullptr;
}

// A connection that was let go is made again at the next request, with the string it was first
// made with, so that a multi-host string reaches whichever server now takes writes. While the
// server cannot be reached, the attempts wait longer each time, from half a second to 30 seconds,
// and the requests in between fail at once, as if nothing were granted.
bool ServerConnection::Reconnected() {
  if (handle_ && Pq().PQstatus(handle_.get()) == CONNECTION_OK) {
    // The server sends an idle session nothing the program asked for: what it sends unasked is its
    // last word before it ends the session (a restart, an administrator's termination) or a change
    // of the server's own state (a standby promoted). Either way the session is made again before
    // the request rather than failing it.
    pollfd socket{Pq().PQsocket(handle_.get()), POLLIN, 0};
    if (in_transaction_ || poll(&socket, 1, 0) <= 0) return true;
    LetGo("the server ended the session");
  }
  if (handle_) LetGo(FirstLine(Pq().PQerrorMessage(handle_.get())));
  const auto now = std::chrono::steady_clock::now();
  if (now < next_attempt_) return false;
  rt::Result<ServerHandle, OpenFault> reached = ReachServer(connection_string_);
  if (!reached.Ok()) {
    lost_ = reached.Error();
    backoff_ =
        std::clamp(backoff_ * 2, std::chrono::milliseconds(500), std::chrono::milliseconds(30'000));
    next_attempt_ = now + backoff_;
    return false;
  }
  handle_ = std::move(reached).Value();
  backoff_ = std::chrono::milliseconds(0);
  return true;
}

EngineStatus ServerConnection::LearnWhetherReadOnly() {
  // A workstation writes through the store's functions alone, whatever its rights on the tables.
  Prepared statement =
      Prepare(calls_functions_
                  ? "SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on'"
                  : "SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on'"
                    " OR NOT has_table_privilege('users', 'UPDATE')");
  if (!statement.Ok()) return statement.Outcome();
  StatementUse use(statement.Value().get());
  const StepResult result = use.Step();
  if (result == StepResult::Failed) return use.Failure();
  if (result != StepResult::Row) {
    return EngineStatus::Failed("the server did not say whether the store may be written");
  }
  read_only_ = use.Text(0) == "t";
  return EngineStatus::Done();
}

EngineStatus ServerConnection::LearnItsTier() {
  Prepared statement = Prepare(
      "SELECT to_regclass(format('%I.users', current_schema())) IS NOT NULL"
      " AND NOT has_table_privilege(format('%I.users', current_schema()), 'SELECT')"
      " AND to_regprocedure(format('%I.store_mark()', current_schema())) IS NOT NULL"
      " AND has_function_privilege(format('%I.store_mark()', current_schema()), 'EXECUTE')");
  if (!statement.Ok()) return statement.Outcome();
  StatementUse use(statement.Value().get());
  const StepResult result = use.Step();
  if (result == StepResult::Failed) return use.Failure();
  if (result != StepResult::Row) {
    return EngineStatus::Failed("the server did not say what the session may do");
  }
  calls_functions_ = use.Text(0) == "t";
  return EngineStatus::Done();
}

EngineStatus ServerConnection::Run(const char* sql) {
  ServerResult result = Execute(sql, 0, nullptr);
  if (result && Succeeded(result.get())) {
    Ran(result.get());
    return EngineStatus::Done();
  }
  return FailureOf(result.get());
}

void ServerConnection::Ran(const PGresult* result) {
  const char* changed = Pq().PQcmdTuples(const_cast<PGresult*>(result));
  changed_rows_ = 0;
  if (changed != nullptr) std::from_chars(changed, changed + std::strlen(changed), changed_rows_);
}

EngineStatus ServerConnection::FailureOf(const PGresult* result) const {
  if (!handle_) {
    return EngineStatus::Failed("the server cannot be reached: " + lost_, EngineFault::Lost);
  }
  if (Pq().PQstatus(handle_.get()) != CONNECTION_OK) {
    return EngineStatus::Failed(
        "the server cannot be reached: " + FirstLine(Pq().PQerrorMessage(handle_.get())),
        EngineFault::Lost);
  }
  if (result == nullptr) {
    return EngineStatus::Failed(FirstLine(Pq().PQerrorMessage(handle_.get())));
  }
  const char* state = Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE);
  return EngineStatus::Failed(FirstLine(Pq().PQresultErrorMessage(result)),
                              KindOf(state != nullptr ? state : ""));
}

EngineResult<std::unique_ptr<Connection>> ServerConnection::OpenReader() const {
  rt::Result<ServerHandle, OpenFault> reached = ReachServer(connection_string_);
  if (!reached.Ok()) return EngineStatus::Failed(reached.Error());
  auto reader =
      std::make_unique<ServerConnection>(std::move(reached).Value(), connection_string_, true);
  return std::unique_ptr<Connection>(std::move(reader));
}

Status ServerConnection::CheckWhole(std::vector<std::string>& findings) {
  findings.clear();
  if (const OpenStatus checked = CheckServerStore(*this); !checked.Ok()) {
    findings.push_back(checked.Error());
    return Status::Done();
  }
  return ReadEveryTable(*this, findings);
}

std::string ServerParameters(std::string_view sql, int& parameters) {
  std::string out;
  out.reserve(sql.size());
  parameters = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'') quoted = !quoted;
    if (c != '?' || quoted) {
      out += c;
      continue;
    }
    std::size_t end = i + 1;
    int number = 0;
    while (end < sql.size() && sql[end] >= '0' && sql[end] <= '9') {
      number = number * 10 + (sql[end] - '0');
      ++end;
    }
    if (end == i + 1) number = parameters + 1;
    parameters = std::max(parameters, number);
    out += '$';
    out += std::to_string(number);
    i = end - 1;
  }
  return out;
}

}  // namespace kev55
