#include "tobri/shell/services.h"

namespace tobri {
namespace {

// Defined in this order, so that static initialisation makes them in it: the launch command text,
// the translator, the fuzzy matcher, the error manager and the INI manager.
rt::FixedText<100> launch_command;
classlib::TranslatorClass translator;
classlib::FuzzyClass fuzzy;
classlib::ErrorClass errors;
classlib::INIClass ini;

}  // namespace

classlib::ErrorClass& Errors() { return errors; }
classlib::INIClass& Ini() { return ini; }
classlib::TranslatorClass& Translator() { return translator; }
classlib::FuzzyClass& Fuzzy() { return fuzzy; }
rt::FixedText<100>& LaunchCommand() { return launch_command; }

}  // namespace tobri
