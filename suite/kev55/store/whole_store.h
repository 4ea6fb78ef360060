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

// Row when any of the store's tables holds an entry, Done when none does, Failed when one cannot
// be read (the connection then says why).
StepResult AnyEntry(Connection& db);

// A transaction on one connection, rolled back unless it was saved.
class WholeStoreTransaction {
 public:
  WholeStoreTransaction(Connection& db, std::string_view begin);
  ~WholeStoreTransaction();
  WholeStoreTransaction(const WholeStoreTransaction&) = delete;
  WholeStoreTransaction& operator=(const WholeStoreTransaction&) = delete;

  bool Began() const { return open_; }
  bool Save();

 private:
  Connection& db_;
  bool open_;
};

}  // namespace kev55
