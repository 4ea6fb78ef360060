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
    if (parameter < 1 || parameter > ParameterCount()) return false;
    if (text.find('\0') != std::string_view::npos) return false;
    values_[parameter - 1].assign(text);
    return true;
  }

  bool Bind(int parameter, long long number) override {
    if (parameter < 1 || parameter > ParameterCount()) return false;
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
        connection_.Failed(result_.get());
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

// Denied when the string holds a password, Failed when it cannot be read, and `why` says it;
// None otherwise.
OpenFault RefusedString(const std::string& connection_string, std::string& why) {
  char* error = nullptr;
  PQconninfoOption* options = Pq().PQconninfoParse(connection_string.c_str(), &error);
  if (options == nullptr) {
    why = "its connection string cannot be read: " + FirstLine(error);
    Pq().PQfreemem(error);
    return OpenFault::Failed;
  }
  bool has_password = false;
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (std::string_view(option->keyword) == "password" && option->val != nullptr &&
        option->val[0] != '\0') {
      has_password = true;
    }
  }
  Pq().PQconninfoFree(options);
  if (!has_password) return OpenFault::None;
  why =
      "its connection string holds a password, which belongs in ~/.pgpass or the file "
      "PGPASSFILE names, never in a setting";
  return OpenFault::Denied;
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

ServerReached ReachServer(const std::string& connection_string) {
  ServerReached reached;
  if (LoadLibpq(reached.why) == nullptr) {
    reached.fault = OpenFault::Failed;
    return reached;
  }
  reached.fault = RefusedString(connection_string, reached.why);
  if (reached.fault != OpenFault::None) return reached;
  // Later keywords override earlier ones: the string may set its own timeout, never the encoding.
  const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname",
                            "client_encoding", nullptr};
  const char* values[] = {"5", "tobri", connection_string.c_str(), "WIN1252", nullptr};
  reached.handle.reset(Pq().PQconnectdbParams(keywords, values, 1));
  PGconn* connection = reached.handle.get();
  if (connection == nullptr) {
    reached.fault = OpenFault::Failed;
    reached.why = "out of memory";
  } else if (Pq().PQstatus(connection) != CONNECTION_OK) {
    if (Pq().PQconnectionNeedsPassword(connection)) {
      reached.fault = OpenFault::Denied;
      reached.why = "the server asks for a password that neither ~/.pgpass nor PGPASSFILE gives";
    } else {
      reached.fault = OpenFault::Unreachable;
      reached.why = "the server cannot be reached: " + FirstLine(Pq().PQerrorMessage(connection));
    }
  } else if (ServerResult set(Pq().PQexec(connection, kSessionSettings));
             Pq().PQresultStatus(set.get()) != PGRES_COMMAND_OK) {
    reached.fault = OpenFault::Failed;
    reached.why = FirstLine(Pq().PQresultErrorMessage(set.get()));
  }
  if (reached.fault != OpenFault::None) reached.handle.reset();
  return reached;
}

ServerConnection::ServerConnection(ServerHandle handle, std::string connection_string,
                                   bool read_only)
    : handle_(std::move(handle)),
      connection_string_(std::move(connection_string)),
      read_only_(read_only) {}

Statement ServerConnection::Prepare(std::string_view sql) {
  int parameters = 0;
  const std::string text = ServerParameters(sql, parameters);
  std::string name = "tobri_" + std::to_string(++statements_made_);
  ServerResult prepared(Pq().PQprepare(handle_.get(), name.c_str(), text.c_str(), 0, nullptr));
  if (Pq().PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
    Failed(prepared.get());
    return nullptr;
  }
  return std::make_unique<ServerStatement>(*this, std::move(name), parameters);
}

bool ServerConnection::LearnWhetherReadOnly() {
  Statement statement = Prepare(
      "SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on'"
      " OR NOT has_table_privilege('users', 'UPDATE')");
  if (!statement) return false;
  StatementUse use(statement.get());
  if (use.Step() != StepResult::Row) return false;
  read_only_ = use.Text(0) == "t";
  return true;
}

bool ServerConnection::Run(const char* sql) {
  ServerResult result(Pq().PQexec(handle_.get(), sql));
  if (Pq().PQresultStatus(result.get()) == PGRES_COMMAND_OK ||
      Pq().PQresultStatus(result.get()) == PGRES_TUPLES_OK) {
    Ran(result.get());
    return true;
  }
  Failed(result.get());
  return false;
}

void ServerConnection::Ran(const PGresult* result) {
  const char* changed = Pq().PQcmdTuples(const_cast<PGresult*>(result));
  changed_rows_ = 0;
  if (changed != nullptr) std::from_chars(changed, changed + std::strlen(changed), changed_rows_);
}

void ServerConnection::Failed(const PGresult* result) {
  if (Pq().PQstatus(handle_.get()) != CONNECTION_OK) {
    last_state_ = "08000";
    last_error_ = "the server cannot be reached: " + FirstLine(Pq().PQerrorMessage(handle_.get()));
    return;
  }
  const char* state =
      result != nullptr ? Pq().PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  last_state_ = state != nullptr ? state : "";
  last_error_ = FirstLine(result != nullptr ? Pq().PQresultErrorMessage(result)
                                            : Pq().PQerrorMessage(handle_.get()));
}

Fault ServerConnection::LastFault() const {
  // SQLSTATE classes and codes: lock not available, serialization failure, deadlock, a statement
  // cancelled by its timeout; a read-only transaction, no privilege; disk full.
  if (last_state_ == "55P03" || last_state_ == "40001" || last_state_ == "40P01" ||
      last_state_ == "57014") {
    return Fault::Locked;
  }
  if (last_state_ == "25006" || last_state_ == "42501") return Fault::ReadOnly;
  if (last_state_ == "53100") return Fault::Full;
  return Fault::Failed;
}

bool ServerConnection::LastWasDuplicate() const { return last_state_ == "23505"; }

std::unique_ptr<Connection> ServerConnection::OpenReader() const {
  ServerReached reached = ReachServer(connection_string_);
  if (!reached.handle) return nullptr;
  auto reader =
      std::make_unique<ServerConnection>(std::move(reached.handle), connection_string_, true);
  if (!reader->Run("SET default_transaction_read_only = on")) return nullptr;
  return reader;
}

Status ServerConnection::CheckWhole(std::vector<std::string>& findings) {
  findings.clear();
  std::string why;
  if (CheckServerStore(*this, why) != OpenFault::None) {
    findings.push_back(why);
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
