/*
 * Runs the engine's whole check while holding the store's mutex throughout.
 */
#include "suite/kev55/engine/connection.h"
#include "suite/kev55/store/security_store.h"

namespace kev55 {

Status SecurityStore::CheckWhole(std::vector<std::string>& findings) {
  std::lock_guard lock(mutex_);
  return db_->CheckWhole(findings);
}

}  // namespace kev55
