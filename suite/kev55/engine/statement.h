#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "suite/kev55/engine/fault.h"

namespace kev55 {

// How a step of a statement ended. Unsound is never a step's own answer: a reader of rows
// (store/rows.h) gives it for a row that holds a value the program never writes.
enum class StepResult { Row, Done, Failed, Unsound };

// A statement prepared on one of the store's connections (connection.h), in the engine's own
// terms. Parameters are numbered from 1, as in the SQL text (?1, ?2, ...); columns from 0. The
// statement keeps the reason of its own last failure, so that no other statement's failure on the
// same connection can stand in for it.
class PreparedStatement {
 public:
  virtual ~PreparedStatement() = default;

  // The number of parameters the SQL text names.
  virtual int ParameterCount() const = 0;
  // False when the engine refuses the value; Failure() then says why.
  virtual bool Bind(int parameter, std::string_view text) = 0;
  virtual bool Bind(int parameter, long long number) = 0;
  // Raw bytes, for a BLOB (on a server, bytea) column: any byte, zero included.
  virtual bool BindBytes(int parameter, std::string_view bytes) = 0;
  // The first step runs the statement; each one after it moves to its next row. Failed: Failure()
  // says why.
  virtual StepResult Step() = 0;
  virtual bool IsNull(int column) const = 0;
  virtual bool IsInteger(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual long long Number(int column) const = 0;
  // The raw bytes of a BLOB (bytea) column.
  virtual std::string Bytes(int column) const = 0;
  // Forgets the bound values and the rows, so that the statement holds no lock between uses.
  virtual void Reset() = 0;

  // Why its last bind or step that failed was refused, with its kind (a key that exists already
  // is EngineFault::Duplicate); done while none has failed. A reset keeps it, so that it may be
  // read once the use that failed has ended.
  const EngineStatus& Failure() const { return failure_; }

 protected:
  void KeepFailure(EngineStatus failure) { failure_ = std::move(failure); }

 private:
  // A use refuses values that are not as many as the statement's parameters.
  friend class StatementUse;

  EngineStatus failure_ = EngineStatus::Done();
};

using Statement = std::unique_ptr<PreparedStatement>;

// A statement that the engine prepared, or its refusal of the SQL.
using Prepared = EngineResult<Statement>;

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
  // statement's parameters; Failure() then says so.
  StepResult Step();
  // The statement's own failure (PreparedStatement::Failure).
  const EngineStatus& Failure() const { return statement_->Failure(); }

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
