#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/result/result.h"

namespace rt {

// The path is UTF-8, as the system spells it, and so is the reason of a failed start.
struct StartedProgram {
  int pid = 0;
  std::string path;
};

// Starts the program named by a Windows-1252 command line ("DRAV.exe admin,secret,1,ADM ,01")
// and returns at once. The name before the first blank is a bare file name, looked for beside
// the running executable and then on PATH, never in the working directory; everything after
// that blank reaches the program as its one argument, exactly as written. No shell is involved,
// the child gets only descriptors 0 to 2, and it is reaped when it ends.
Result<StartedProgram> RunWithoutWaiting(std::string_view command_line_cp1252);

// Makes ready, once and without waiting for it, what the first RunWithoutWaiting would otherwise
// pay for while its caller waits: the reaper's thread, the code page's converter and the look-up
// of the running executable's directory. Without it the first start does that work itself.
void PrepareToRunPrograms();

}  // namespace rt
