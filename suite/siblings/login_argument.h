#pragma once

#include <optional>
#include <string>

// The login that the menu hands a sibling program: one argument,
// "user,password,step,group,company", joined by commas with no quoting. The menu cuts its command
// line at 100 characters, so the argument may arrive short: with fields missing, or with the
// password cut.

namespace siblings {

// The login without its password: a sibling program only says whom it was started for. Trailing
// blanks, which the menu's fixed-width values carry, are dropped.
struct Login {
  std::string user;
  std::string step;
  std::string group;
  std::string company;
};

// The login, or why the argument is not one (a reason that never quotes the argument).
struct LoginReading {
  std::optional<Login> login;
  std::string error;
};

// Reads the login and then overwrites the password's bytes in `argument` itself, which is the
// process's own argument memory, so that the process list no longer shows it. The password is the
// text after the first comma up to the last three fields, so a password that holds commas is still
// wiped whole; when the argument has too few fields to tell, everything after the first comma is
// wiped.
LoginReading ReadLogin(char* argument);

// Overwrites everything after the first comma of `argument`: for an argument list that is not the
// one expected, where the password cannot be told apart.
void WipeAfterFirstComma(char* argument);

}  // namespace siblings
