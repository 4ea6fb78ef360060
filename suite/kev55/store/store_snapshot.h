#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "suite/kev55/store/security_store.h"

namespace kev55 {

struct Reader;

// One read transaction of the store for a group of lookups, such as those of one window's opening:
// every lookup through it sees the state the store had at its first one, whatever another
// connection saves meanwhile, so that a save is seen whole or not at all. It holds one of the
// store's reader connections, made and prepared when the store opened, until it ends; beginning,
// looking up and ending only bind, step and reset, so that it may live on a small-stack thread.
// When every reader is taken, its lookups are the store's own, each one a transaction of its own.
// The lookups answer as the store's do (store/security_store.h), notes included. Own thread only;
// it ends before the store.
//
// Where each statement is a round trip to a server, the snapshot reads ahead: the first grant
// lookup reads every grant of that user in that application, the first control rule every rule of
// that procedure for that group, and the lookups after it answer from what was read, as the same
// transaction would have answered them. A rules flag is read alone, as an opening asks for its own
// procedure's only.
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

  // True while the connection its lookups go through has lost its server.
  bool LostItsServer() const;

  // False when every reader was taken, so that the lookups go one by one.
  bool HasItsOwnTransaction() const { return reader_ != nullptr; }

 private:
  struct ReadAhead;

  const SecurityStore& store_;
  Reader* reader_;
  std::unique_ptr<ReadAhead> ahead_;
};

}  // namespace kev55
