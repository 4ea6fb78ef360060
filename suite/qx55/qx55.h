#pragma once

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite's framework library: it owns the login globals (login_globals.h) and validates a login.

namespace qx55 {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

// Checks the login that the security family of the login globals holds (user, password, company,
// group, application, with PROCESO naming the caller) against the security store. An accepted login
// leaves PASO as it was and fills the values only the login knows (company name, tax number, paths,
// rights, timer, title style, wallpaper switch, version text, hide-tree switch); a refused one sets
// PASO to "0" and shows one message that does not say which value was wrong. Without a store it
// sets PASO to "0" too, and its message says why the store did not open.
void VALIDAR();

}  // namespace qx55
