/*
 * Init and Kill pass to one LibraryState, whose Errors() TreeApp hands to its window.
 */
#include "suite/gort/gort.h"

#include "suite/gort/gortm.h"
#include "suite/modules/library_state.h"
#include "suite/modules/module_window.h"

namespace {

constinit modules::LibraryState state("GORT");

}  // namespace

namespace gort {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

}  // namespace gort

namespace gortm {

void TreeApp() {
  // The caption is split after \xF1 because a hex escape takes every hex digit that follows, so
  // the next a would join it.
  modules::ShowModuleWindow({.procedure = "Gortm:TreeApp",
                             .caption = "Cronogramas de Campa\xF1"
                                        "as de Salud"},
                            state.Errors());
}

}  // namespace gortm
