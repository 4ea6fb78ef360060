#pragma once

#include <ostream>
#include <span>

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"

namespace modules::testing {

struct LibraryEntry {
  const char* name;
  void (*init)(classlib::ErrorClass&, classlib::INIClass&);
  void (*kill)();
};
// A test row shows as the library's name.
void PrintTo(const LibraryEntry& library, std::ostream* out);

// The eight libraries of this folder's siblings, in the order the program initialises them.
std::span<const LibraryEntry> AllLibraries();
void InitAllLibraries(classlib::ErrorClass& errors, classlib::INIClass& ini);
void KillAllLibraries();

}  // namespace modules::testing
