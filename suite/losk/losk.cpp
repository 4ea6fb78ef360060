/*
 * Holds the library's one LibraryState, initialised at compile time, and forwards Init and Kill to
 * it.
 */
#include "suite/losk/losk.h"

#include "suite/modules/library_state.h"

namespace losk {
namespace {

constinit modules::LibraryState state("LOSK");

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace losk
