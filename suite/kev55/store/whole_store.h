#pragma once

#include <string_view>
#include <vector>

#include "suite/kev55/engine/connection.h"

// What a copy of a whole store and the removal of an empty one go through: the store's tables in
// the order a copy writes them, whether any of them holds an entry, and a transaction on one
// connection outside the store's prepared statements.

namespace kev55 {

// The store's tables, those that others refer to first, so that every reference of a row is in a
// new store before the row (the references are checked as each row is written), then the others
// by name, as a copy lists them to an administrator. The mark of a store's format is not among
// them: each store has its own.
std::vector<std::string_view> TablesInCopyOrder();

// True when any of the store's tables holds an entry, or why one cannot be read.
EngineResult<bool> AnyEntry(Connection& db);

// A transaction on one connection, rolled back unless it was saved.
class WholeStoreTransaction {
 public:
  WholeStoreTransaction(Connection& db, std::string_view begin);
  ~WholeStoreTransaction();
  WholeStoreTransaction(const WholeStoreTransaction&) = delete;
  WholeStoreTransaction& operator=(const WholeStoreTransaction&) = delete;

  // Done when it began, else why not.
  const EngineStatus& Began() const { return began_; }
  EngineStatus Save();

 private:
  Connection& db_;
  EngineStatus began_;
  bool open_;
};

}  // namespace kev55
