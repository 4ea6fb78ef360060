#pragma once

#include "platform/classlib/error_class.h"
#include "platform/classlib/ini_class.h"

// The suite library GORT, the health campaigns; its procedures are declared in gortm.h.

namespace gort {

void Init(classlib::ErrorClass& errors, classlib::INIClass& ini);
void Kill();

}  // namespace gort
