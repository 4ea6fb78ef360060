/*
 * Opens the help library's two windows through modules::ShowModuleWindow, each with its own
 * procedure name and caption. Both draw on the one LibraryState below for their error object, so
 * Init has to run before either of them.
 */
#include "suite/wem/wem.h"

#include "suite/modules/library_state.h"
#include "suite/modules/module_window.h"

namespace wem {
namespace {

constinit modules::LibraryState state("WEM");

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

void BrwTHY(std::string_view caller) {
  modules::ShowModuleWindow(
      {.procedure = "Wem:BrwTHY", .caption = "Registro de Ayuda", .caller = caller},
      state.Errors());
}

void TreeAyuda(std::string_view caller) {
  modules::ShowModuleWindow(
      {.procedure = "Wem:TreeAyuda", .caption = "Buscar Ayuda sobre un Tema", .caller = caller},
      state.Errors());
}

}  // namespace wem
