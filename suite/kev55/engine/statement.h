#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kev55 {

// How a step of a statement ended. Unsound is never a step's own answer: a reader of rows
// (store/rows.h) gives it for a row that holds a value the program never writes.
enum class StepResult { Row, Done, Failed, Unsound };

// A statement prepared on one of the store's connections (connection.h), in the engine's own
// terms. Parameters are numbered from 1, as in the SQL text (?1, ?2, ...); columns from 0. A
// failure is described by the connection that prepared the statement.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;

  // The number of parameters the SQL text names.
  virtual int ParameterCount() const = 0;
  // False when the engine refuses the value.
  virtual bool Bind(int parameter, std::string_view text) = 0;
  virtual bool Bind(int parameter, long long number) = 0;
  // Raw bytes, for a BLOB (on a server, bytea) column: any byte, zero included.
  virtual bool BindBytes(int parameter, std::string_view bytes) = 0;
  // The first step runs the statement; each one after it moves to its next row.
  virtual StepResult Step() = 0;
  virtual bool IsNull(int column) const = 0;
  virtual bool IsInteger(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual long long Number(int column) const = 0;
  // The raw bytes of a BLOB (bytea) column.
  virtual std::string Bytes(int column) const = 0;
  // Forgets the bound values and the rows, so that the statement holds no lock between uses.
  virtual void Reset() = 0;
};

using Statement = std::unique_ptr<PreparedStatement>;

// One use of a prepared statement. Values are bound in parameter order and always as bound
// parameters; the statement is reset when the use ends, so that the next use starts clean. It
// allocates nothing on the stack beyond a few words: lookups run on small-stack threads.
class StatementUse {
 public:
  explicit StatementUse(PreparedStatement* statement) : statement_(statement) {}
  ~StatementUse() { statement_->Reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  StatementUse& Bind(std::string_view text);
  StatementUse& Bind(long long number);
  StatementUse& BindBytes(std::string_view bytes);

  // Failed without stepping when a value was refused or the values bound are not as many as the
  // statement's parameters.
  StepResult Step();

  bool IsNull(int column) const { return statement_->IsNull(column); }
  bool IsInteger(int column) const { return statement_->IsInteger(column); }
  std::string Text(int column) const { return statement_->Text(column); }
  long long Number(int column) const { return statement_->Number(column); }
  std::string Bytes(int column) const { return statement_->Bytes(column); }

 private:
  PreparedStatement* statement_;
  int next_parameter_ = 1;
  bool bind_refused_ = false;
};

}  // namespace kev55
