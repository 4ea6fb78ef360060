/*
 * Turns an engine failure into a refusal with a fault to branch on and words to show. A Locked
 * failure saying "busy" reads "it is locked by another program (busy)".
 */
#include "suite/kev55/store/opening_refusal.h"

#include <string>

namespace kev55 {

OpenStatus OpeningRefusal(const EngineStatus& failure) {
  const std::string& why = failure.Error();
  switch (failure.GetKind()) {
    case EngineFault::Locked:
      return OpenStatus::Failed("it is locked by another program (" + why + ")", OpenFault::Locked);
    case EngineFault::ReadOnly:
      return OpenStatus::Failed("it is read-only (" + why + ")", OpenFault::NotWritable);
    case EngineFault::Denied:
      return OpenStatus::Failed("access to it is denied (" + why + ")", OpenFault::Denied);
    case EngineFault::Damaged:
      return OpenStatus::Failed("it is damaged (" + why + ")", OpenFault::Damaged);
    // The engine's reason stands alone here, without words of the store's own around it.
    case EngineFault::Lost:
      return OpenStatus::Failed(why, OpenFault::Unreachable);
    case EngineFault::Mismatch:
      return OpenStatus::Failed("its tables are not those of a security store (" + why + ")",
                                OpenFault::AlteredTables);
    // Kinds without a case above end here, so a new one is still refused.
    default:
      return OpenStatus::Failed(why, OpenFault::Failed);
  }
}

}  // namespace kev55
