/*
 * Forwards Init and Kill to one LibraryState, constant-initialized so that no start-up order
 * matters.
 */
#include "suite/bosa/bosa.h"

#include "suite/modules/library_state.h"

namespace bosa {
namespace {

constinit modules::LibraryState state("BOSA");

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace bosa
