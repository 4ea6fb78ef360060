#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/security_store.h"

namespace kev55 {

struct Reader;

// One read transaction of the store for a group of lookups, such as those of one window's opening:
// every lookup through it sees the state the store had at its first one, whatever another
// connection saves meanwhile, so that a save is seen whole or not at all. It holds one of the
// store's reader connections, made and prepared when the store opened, until it ends; beginning,
// looking up and ending only bind, step and reset, so that it may live on a small-stack thread.
// When every reader is taken, its lookups are the store's own, each one a transaction of its own.
// The lookups answer as the store's do (security_store.h), notes included. Own thread only; it
// ends before the store.
class StoreSnapshot {
 public:
  explicit StoreSnapshot(const SecurityStore& store);
  ~StoreSnapshot();
  StoreSnapshot(const StoreSnapshot&) = delete;
  StoreSnapshot& operator=(const StoreSnapshot&) = delete;

  std::optional<Rights> Grant(std::string_view user, std::string_view application,
                              std::string_view procedure) const;
  std::string RulesFlag(std::string_view application, std::string_view procedure) const;
  std::string ControlRule(std::string_view application, std::string_view procedure,
                          std::string_view control, std::string_view group) const;

  // False when every reader was taken, so that the lookups go one by one.
  bool HasItsOwnTransaction() const { return reader_ != nullptr; }

 private:
  const SecurityStore& store_;
  Reader* reader_;
};

}  // namespace kev55
