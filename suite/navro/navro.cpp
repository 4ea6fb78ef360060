/*
 * Forwards Init and Kill to one file-local LibraryState, whose constant initialisation precedes
 * every dynamic initialiser.
 */
#include "suite/navro/navro.h"

#include "suite/modules/library_state.h"

namespace navro {
namespace {

constinit modules::LibraryState state("NAVRO");

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace navro
