/*
 * Each module procedure passes its name and caption to Show, which adds the Errors() of the one
 * LibraryState that Init and Kill act on.
 */
#include "suite/jorva/jorva.h"

#include <string_view>

#include "suite/modules/library_state.h"
#include "suite/modules/module_window.h"

namespace jorva {
namespace {

constinit modules::LibraryState state("JORVA");

void Show(std::string_view procedure, std::string_view caption) {
  modules::ShowModuleWindow({.procedure = procedure, .caption = caption}, state.Errors());
}

}  // namespace

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini) { state.Init(errors, ini); }

void Kill() { state.Kill(); }

void BrwVSV() { Show("Jorva:BrwVSV", "Variables Generales de Usuario"); }

void BrwARH() { Show("Jorva:BrwARH", "Instalaci\xF3n de Archivos"); }

void brwBAT() { Show("Jorva:brwBAT", "Definidos por Usuario"); }

void Adm070() {
  // Split after \xED, since the a that follows is a hex digit and would extend the escape; the n
  // after \xF3 in other captions is not.
  Show("Adm070",
       "Compa\xF1\xED"
       "as de Acceso");
}

void Adm010() { Show("Adm010", "Administraci\xF3n de Seguridad"); }

}  // namespace jorva
