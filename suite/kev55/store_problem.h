#pragma once

#include <string>

#include "platform/classlib/ini_class.h"
#include "suite/kev55/store_types.h"

namespace kev55 {

// Why the security library has no store: TOBRI.INI is missing or names none, or the store it names
// was refused. It tells the administrator what to mend and says nothing about any user.
struct StoreProblem {
  enum class Kind { NoIniFile, NotNamed, Refused };

  Kind kind = Kind::NotNamed;
  OpenFault fault = OpenFault::None;  // for Refused: the store's kind of refusal
  std::string file;                   // for Refused: the store as TOBRI.INI names it
  std::string reason;                 // in English, as the trace and standard error give it
};

// The problem of an INI file that names no store in [KEV55], Store=.
StoreProblem UnnamedStore(const classlib::INIClass& ini);

// Tells the administrator, once: one line in the trace, and one line "tobri: <reason>" on standard
// error, in UTF-8 and without control characters.
void Announce(const StoreProblem& problem);

}  // namespace kev55
