#pragma once

#include <ostream>

namespace demo {

// Runs the demo on the headless display, uses each of its controls once as a person would, and says
// on `out` what every step showed. Returns the program's exit code.
int WalkHeadless(std::ostream& out);

}  // namespace demo
