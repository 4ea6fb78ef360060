#pragma once

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"

// The suite library HULD, the employees; its procedure is declared in pilk.h.

namespace huld {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

}  // namespace huld
