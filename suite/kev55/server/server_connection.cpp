#include "suite/kev55/server/server_connection.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "suite/kev55/server/schema_check.h"

namespace kev55 {
namespace {

// The server's type numbers of its whole-number columns: int8, int2, int4.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;

// As long as the file store waits for a lock (sqlite_hardening.cpp); bytes in the form the
// statements read (HexOfBytes), whatever the server's default.
constexpr char kSessionSettings[] = "SET lock_timeout = '2s'; SET bytea_output = 'hex'";

// The first line of libpq's message, which may run over several.
std::string FirstLine(const char* message) {
  std::string text = message != nullptr ? message : "";
  if (const std::size_t end = text.find('\n'); end != std::string::npos) text.erase(end);
  return text.empty() ? "unknown error" : text;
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

// bytea in the text form the server reads and writes (bytea_output = hex, which the session sets):
// a backslash, "x" and two hexadecimal digits a byte.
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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes of a value in that form; a value in any other form reads as no bytes.
std::string BytesOfHex(std::string_view hex) {
  if (!hex.starts_with("\\x") || hex.size() % 2 != 0) return {};
  std::string bytes;
  bytes.reserve(hex.size() / 2 - 1);
  for (std::size_t i = 2; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return {};
    bytes += static_cast<char>(high << 4 | low);
  }
  return bytes;
}

// A statement prepared on the server for the session's lifetime: it is not deallocated when it
// goes, since most go when the session closes, and a round trip each would only slow the close.
class ServerStatement final : public PreparedStatement {
 public:
  ServerStatement(ServerConnection& connection, std::string name, int parameters)
      : connection_(connection), name_(std::move(name)), values_(parameters) {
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
    return BytesOfHex({Pq().PQgetvalue(result_.get(), row_, column),
                       static_cast<std::size_t>(Pq().PQgetlength(result_.get(), row_, column))});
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
    result_.reset(Pq().PQexecPrepared(connection_.Handle(), name_.c_str(), ParameterCount(),
                                      pointers_.data(), nullptr, nullptr, 0));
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
  std::string name_;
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
  // Later keywords override earlier ones: the string may set its own timeout, never the encoding.
  const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname",
                            "client_encoding", nullptr};
  const char* values[] = {"5", "tobri", connection_string.c_str(), "WIN1252", nullptr};
  ServerHandle handle(Pq().PQconnectdbParams(keywords, values, 1));
  PGconn* connection = handle.get();
  if (connection == nullptr) return OpenStatus::Failed("out of memory", OpenFault::Failed);
  if (Pq().PQstatus(connection) != CONNECTION_OK) {
    if (Pq().PQconnectionNeedsPassword(connection)) {
      return OpenStatus::Failed(
          "the server asks for a password that neither ~/.pgpass nor PGPASSFILE gives",
          OpenFault::Denied);
    }
    return OpenStatus::Failed(
        "the server cannot be reached: " + FirstLine(Pq().PQerrorMessage(connection)),
        OpenFault::Unreachable);
  }
  if (ServerResult set(Pq().PQexec(connection, kSessionSettings));
      Pq().PQresultStatus(set.get()) != PGRES_COMMAND_OK) {
    return OpenStatus::Failed(FirstLine(Pq().PQresultErrorMessage(set.get())), OpenFault::Failed);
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
  const std::string text = ServerParameters(sql, parameters);
  std::string name = "tobri_" + std::to_string(++statements_made_);
  ServerResult prepared(Pq().PQprepare(handle_.get(), name.c_str(), text.c_str(), 0, nullptr));
  if (Pq().PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) return FailureOf(prepared.get());
  return Statement(std::make_unique<ServerStatement>(*this, std::move(name), parameters));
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
  ServerResult result(Pq().PQexec(handle_.get(), sql));
  if (Pq().PQresultStatus(result.get()) == PGRES_COMMAND_OK ||
      Pq().PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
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
  if (EngineStatus set = reader->Run("SET default_transaction_read_only = on"); !set.Ok()) {
    return set;
  }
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
