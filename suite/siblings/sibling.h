#pragma once

#include <functional>
#include <ostream>
#include <string_view>

// What the three sibling programs share: each is started by the menu, without waiting, with the
// user's login as its one argument, and says whom it was started for: in a window of its own on a
// desktop, else in one line on standard output.

namespace siblings {

struct SiblingProgram {
  // The program's file name, "DRAV.exe".
  std::string_view name;
  // What it is about in the suite's words, "Prestamos".
  std::string_view subject;
};

struct Login;

// Shows the login to a person (the program's window on a desktop) and gives the exit code.
using ShowLogin = std::function<int(const Login&)>;

// The program's main. Reads the login from argv[1] and wipes the password from the argument memory.
// Then `show` has it shown, where given; without it, one line on `out` names the program, its
// subject and the login without its password, and the exit code is 0. Anything but one well-formed
// login argument is one line on `err` and exit code 2.
int RunSibling(const SiblingProgram& program, int argc, char** argv, std::ostream& out,
               std::ostream& err, const ShowLogin& show = {});

}  // namespace siblings
