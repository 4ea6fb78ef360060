#pragma once

#include <string>

#include "platform/classlib/ini_class.h"
#include "suite/kev55/store/store_types.h"

namespace kev55 {

// Why the security library has no store: TOBRI.INI is missing or names none, or the store it names
// was refused. It tells the administrator what to mend and says nothing about any user.
struct StoreProblem {
  enum class Kind { NoIniFile, NotNamed, NamedTwice, Refused };

  Kind kind = Kind::NotNamed;
  OpenFault fault = OpenFault::None;  // for Refused: the store's kind of refusal
  std::string file;        // for Refused: the store's file or its server's connection string, as
                           // TOBRI.INI names it (a password in it shown as ***)
  std::string reason;      // in English, as the trace and standard error give it
  bool on_server = false;  // for Refused: the store is kept on a server
};

// The problem of an INI file that names both a store's file and a server ([KEV55], Store= and
// Server=): which one was meant is not for the program to guess.
StoreProblem StoreNamedTwice(const classlib::INIClass& ini);

// The problem of an INI file that names no store in [KEV55], Store= or Server=.
StoreProblem UnnamedStore(const classlib::INIClass& ini);

// Tells the administrator, once: one line in the trace, and one line "tobri: <reason>" on standard
// error, in UTF-8 and without control characters.
void Announce(const StoreProblem& problem);

}  // namespace kev55
