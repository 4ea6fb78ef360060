#pragma once

#include <ostream>
#include <string_view>

// What the three sibling programs share: each is started by the menu, without waiting, with the
// user's login as its one argument, and says whom it was started for.

namespace siblings {

struct SiblingProgram {
  // The program's file name, "DRAV.exe".
  std::string_view name;
  // What it is about in the suite's words, "Prestamos".
  std::string_view subject;
};

// The program's main. Reads the login from argv[1], wipes the password from the argument memory, and
// writes one line to `out` naming the program, its subject and the login without its password:
// exit code 0. Anything but one well-formed login argument is one line on `err` and exit code 2.
int RunSibling(const SiblingProgram& program, int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace siblings
