#pragma once

namespace classlib {
class ErrorClass;
class INIClass;
}  // namespace classlib

// The suite library HULD, the employees; its procedure is declared in pilk.h.

namespace huld {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

}  // namespace huld
