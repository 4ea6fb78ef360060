#pragma once

#include <string_view>

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite's help library WEM.

namespace wem {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

// Module procedures, each started on a thread of its own with the caller's procedure name
// ("Qolin:TreeApp"); each runs its window until it is closed.
// Wem:BrwTHY, the help register.
void BrwTHY(std::string_view caller);
// Wem:TreeAyuda, the search for help on a subject.
void TreeAyuda(std::string_view caller);

}  // namespace wem
