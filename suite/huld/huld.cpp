/*
 * Init and Kill act on one LibraryState, and SlcEMP shows its window with that state's Errors().
 */
#include "suite/huld/huld.h"

#include "suite/huld/pilk.h"
#include "suite/modules/library_state.h"
#include "suite/modules/module_window.h"

namespace {

// constinit rules out initialization at run time, so no other static initializer can run before
// this is ready.
constinit modules::LibraryState state("HULD");

}  // namespace

namespace huld {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace huld

namespace pilk {

void SlcEMP() {
  modules::ShowModuleWindow({.procedure = "Pilk:SlcEMP", .caption = "Consulta de Empleados"},
                            state.Errors());
}

}  // namespace pilk
