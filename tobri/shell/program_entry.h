#pragma once

namespace tobri {

// The process entry: services, the desktop drag setting, the suite's libraries and the frame, in the
// program's fixed order. Always answers 0.
int ProgramEntry(int argc, char** argv);

}  // namespace tobri
