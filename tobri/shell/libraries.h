#pragma once

// The program's bindings to the suite: everything it calls in the suite's libraries and reads of
// the login globals comes through this folder.

#include "suite/bosa/bosa.h"
#include "suite/feni/feni.h"
#include "suite/gort/gort.h"
#include "suite/gort/gortm.h"
#include "suite/huld/huld.h"
#include "suite/huld/pilk.h"
#include "suite/jorva/jorva.h"
#include "suite/kev55/kev55.h"
#include "suite/losk/losk.h"
#include "suite/navro/navro.h"
#include "suite/qx55/login_globals.h"
#include "suite/qx55/qx55.h"
#include "suite/wem/wem.h"

namespace tobri {

struct Library {
  void (*init)(classlib::ErrorClass&, classlib::INIClass&);
  void (*kill)();
};

// In the order in which the program initialises them, and kills them again.
inline constexpr Library kLibraries[] = {
    {&qx55::Init, &qx55::Kill},   {&losk::Init, &losk::Kill},   {&kev55::Init, &kev55::Kill},
    {&wem::Init, &wem::Kill},     {&navro::Init, &navro::Kill}, {&bosa::Init, &bosa::Kill},
    {&gort::Init, &gort::Kill},   {&feni::Init, &feni::Kill},   {&huld::Init, &huld::Kill},
    {&jorva::Init, &jorva::Kill},
};

}  // namespace tobri
