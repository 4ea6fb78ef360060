#pragma once

#include "suite/kev55/store/security_store.h"

namespace kev55 {

// Opens the procedure's record as a modal window on the calling thread and runs it until the user
// closes it: read-only, what the store holds for the procedure (its rules flag, the users who may
// run it with their four rights, and its control rules per group). Keeps little on the stack: it
// runs on the caller's window thread.
void RunProcedureRecord(const SecurityStore& store, const ProcedureEntry& procedure);

}  // namespace kev55
