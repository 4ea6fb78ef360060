/*
 * Init and Kill act on a single LibraryState, ready before any dynamic initializer runs.
 */
#include "suite/feni/feni.h"

#include "suite/modules/library_state.h"

namespace feni {
namespace {

constinit modules::LibraryState state("FENI");

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace feni
