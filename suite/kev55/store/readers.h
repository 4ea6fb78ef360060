#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {

// A read-only connection of the store's own for the lookups of one snapshot at a time
// (store/store_snapshot.h), with their statements and the transaction's prepared when the store
// opened.
struct Reader {
  std::unique_ptr<Connection> db;
  Statement begin;
  Statement commit;
  Statement rollback;
  Statement grant;
  Statement rules_flag;
  Statement control_rule;
  // What a snapshot reads ahead where round trips are dear (store/store_snapshot.h).
  Statement grants_of_user;
  Statement control_rules_of_group;
  bool reads_ahead = false;
};

// The store's readers, each lent to one snapshot at a time. Lending and taking back allocate
// nothing, so that a small-stack thread may do both.
struct SecurityStore::Readers {
  std::mutex mutex;
  std::vector<std::unique_ptr<Reader>> all;
  std::vector<Reader*> free;

  // Why the readers left out could not be made, as a note says it; empty when none was.
  std::string missing;

  // Readers of the store that `main` is connected to, made and prepared on the opening thread's
  // full stack. A reader that cannot be made is left out, and `missing` says why: the snapshots
  // that would have had it read as single lookups do.
  static std::unique_ptr<Readers> Open(const Connection& main);

  // A reader no other snapshot holds, or null when every one is taken.
  Reader* Lend();
  void TakeBack(Reader* reader);
};

}  // namespace kev55
