#include "suite/modules/tests/all_libraries.h"

#include "suite/bosa/bosa.h"
#include "suite/feni/feni.h"
#include "suite/gort/gort.h"
#include "suite/huld/huld.h"
#include "suite/jorva/jorva.h"
#include "suite/losk/losk.h"
#include "suite/navro/navro.h"
#include "suite/wem/wem.h"

namespace modules::testing {

void PrintTo(const LibraryEntry& library, std::ostream* out) { *out << library.name; }

std::span<const LibraryEntry> AllLibraries() {
  static constexpr LibraryEntry kLibraries[] = {
      {"LOSK", &losk::Init, &losk::Kill},    {"WEM", &wem::Init, &wem::Kill},
      {"NAVRO", &navro::Init, &navro::Kill}, {"BOSA", &bosa::Init, &bosa::Kill},
      {"GORT", &gort::Init, &gort::Kill},    {"FENI", &feni::Init, &feni::Kill},
      {"HULD", &huld::Init, &huld::Kill},    {"JORVA", &jorva::Init, &jorva::Kill},
  };
  return kLibraries;
}

void InitAllLibraries(classlib::ErrorClass& errors, classlib::INIClass& ini) {
  for (const LibraryEntry& library : AllLibraries()) library.init(errors, ini);
}

void KillAllLibraries() {
  // Goes in the same order as InitAllLibraries, not in reverse.
  for (const LibraryEntry& library : AllLibraries()) library.kill();
}

}  // namespace modules::testing
