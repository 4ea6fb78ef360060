#pragma once

#include <mutex>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/security_store.h"
#include "suite/kev55/store/statements.h"

namespace kev55 {

// Runs the body in one write transaction under the store's lock, with the statements prepared at
// open only: saved when the body is done, rolled back when it fails or cannot be saved. A failure
// to start or to save carries the store's fault (locked, read-only, full) like any other.
template <typename Body>
Status SecurityStore::InTransaction(Body body) {
  std::lock_guard lock(mutex_);
  if (StatementUse(statements_->begin.get()).Step() != StepResult::Done) {
    return Fail("could not start the change");
  }
  Status status = body();
  if (status.Ok()) {
    if (StatementUse(statements_->commit.get()).Step() == StepResult::Done) {
      db_->Saved();
      return status;
    }
    status = Fail("could not save the change");
  }
  (void)StatementUse(statements_->rollback.get()).Step();
  return status;
}

}  // namespace kev55
