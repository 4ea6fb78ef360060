#pragma once

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite library GORT, the health campaigns; its procedures are declared in gortm.h.

namespace gort {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

}  // namespace gort
