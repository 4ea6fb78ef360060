#pragma once

#include <functional>

namespace tobri {

// The process entry: services, the desktop drag setting, the suite's libraries and the frame, in
// the program's fixed order, and the shutdown in its own. Answers 0, however the frame closed (a
// refused login, a signal included); 1 when a step failed with an exception, after the steps after
// it ran.
int ProgramEntry(int argc, char** argv);

// The same sequence around another frame procedure.
int RunProgram(int argc, char** argv, const std::function<void()>& frame);

}  // namespace tobri
