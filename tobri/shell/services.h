#pragma once

#include "platform/classlib/error_class.h"
#include "platform/classlib/fuzzy_class.h"
#include "platform/classlib/ini_class.h"
#include "platform/classlib/translator_class.h"
#include "platform/runtime/text/fixed_text.h"

// The process-wide services of the class library and the process's launch command text, alive from
// static initialisation to process exit.

namespace tobri {

classlib::ErrorClass& Errors();
classlib::INIClass& Ini();
classlib::TranslatorClass& Translator();
classlib::FuzzyClass& Fuzzy();

// The command line of the last sibling program run; only the tree window's thread writes it.
rt::FixedText<100>& LaunchCommand();

}  // namespace tobri
