#pragma once

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite library NAVRO: the program initialises it at start-up and kills it at the end; it
// exports no procedure that the program runs.

namespace navro {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

}  // namespace navro
