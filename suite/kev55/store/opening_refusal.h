#pragma once

#include "suite/kev55/engine/fault.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// The refusal of an opening whose read or preparation the engine refused: the kind a person acts
// on (a lock, a right missing, a connection lost, tables that are not the program's), with the
// engine's reason kept in the words.
OpenStatus OpeningRefusal(const EngineStatus& failure);

}  // namespace kev55
